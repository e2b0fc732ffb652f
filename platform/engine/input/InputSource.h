#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// The keys the game and the desktop shell read. The back key is Escape: the window code
// delivers a device back button or a gamepad's B as Escape too.
enum class Key { Space, Enter, Escape, F11, GamepadA };

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::GamepadA) + 1;

// One thing that happened to the primary pointer or a key. Positions are window pixels,
// origin at the top left, y down (as window systems report them).
struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };

    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f, 0.0f};
    Key key = Key::Space;

    static InputEvent PointerDown(glm::vec2 at) { return {Kind::PointerDown, at, Key::Space}; }
    static InputEvent PointerUp(glm::vec2 at) { return {Kind::PointerUp, at, Key::Space}; }
    static InputEvent PointerMove(glm::vec2 at) { return {Kind::PointerMove, at, Key::Space}; }
    static InputEvent KeyDown(Key pressed) { return {Kind::KeyDown, {}, pressed}; }
    static InputEvent KeyUp(Key released) { return {Kind::KeyUp, {}, released}; }
};

// Where input comes from: the window's event pump, a script for tests and the bot.
// Called once per frame on the main thread.
class InputSource {
  public:
    virtual ~InputSource() = default;

    // Appends, in the order they happened, the events due by `realtimeSinceStartup`
    // (seconds of real time) that were not handed out before. `out` arrives empty and
    // keeps its capacity between frames, so a steady frame does not allocate.
    virtual void Collect(double realtimeSinceStartup, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
