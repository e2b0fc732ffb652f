#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/engine/input/EventInputSource.h"
#include "platform/engine/input/Gamepads.h"
#include "platform/engine/input/InputSource.h"

namespace engine::input {

// Turns the window's SDL events into the game's input events.
//
// - Pointer: the left mouse button and the mouse's motion, or the first finger on a touch
//   screen (later fingers are ignored until it lifts). Mouse events SDL makes up from touches,
//   and touches it makes up from the mouse, are dropped, so one press is one tap.
// - Keys: Space, Enter and keypad Enter are taps (Enter with Alt held is the window's
//   fullscreen chord, not a tap); Escape and the device back button are Escape; F11 is
//   passed on. Auto-repeat is ignored.
// - Gamepads: opened when plugged in, closed when pulled out; A is GamepadA, B and Back are
//   Escape.
//
// Every fresh press is delivered, but a key reads released only when the last button or key
// holding it lets go, and a release with no press seen is dropped. When the window loses
// focus, or a pad is pulled out, what it held is released, so nothing stays held down.
// Main thread.
class SdlInputTranslator {
  public:
    SdlInputTranslator();

    // `windowSize` is the window's size in window pixels (the units mouse events use, as
    // render::Window::size() reports it); touch positions, which SDL gives as fractions of the
    // window, are scaled to it. Events that are not input are ignored.
    void Translate(const SDL_Event& event, glm::vec2 windowSize, EventInputSource& out);

    const Gamepads& gamepads() const { return *pads; }
    // For the rumble: empty once this translator has gone.
    std::weak_ptr<const Gamepads> GamepadsHandle() const { return pads; }

  private:
    // What holds a key down: a keyboard key or one button of one pad.
    struct Holder {
        enum class Device : std::uint8_t { Keyboard, Gamepad };
        Device device = Device::Keyboard;
        SDL_JoystickID pad = 0;
        int code = 0;
        bool operator==(const Holder&) const = default;
    };
    struct Held {
        Holder holder;
        Key key;
    };
    enum class PointerOwner : std::uint8_t { None, Mouse, Finger };

    void MouseButton(const SDL_MouseButtonEvent& button, EventInputSource& out);
    void MouseMotion(const SDL_MouseMotionEvent& motion, EventInputSource& out);
    void Finger(const SDL_TouchFingerEvent& finger, glm::vec2 windowSize, EventInputSource& out);
    void Keyboard(const SDL_KeyboardEvent& key, EventInputSource& out);
    void GamepadButton(const SDL_ControllerButtonEvent& button, EventInputSource& out);
    void GamepadRemoved(SDL_JoystickID pad, EventInputSource& out);
    void Press(Holder holder, Key key, EventInputSource& out);
    void Release(Holder holder, EventInputSource& out);
    void ReleaseAll(EventInputSource& out);

    static std::optional<Key> KeyFor(const SDL_Keysym& keysym);
    static std::optional<Key> KeyFor(std::uint8_t gamepadButton);

    std::shared_ptr<Gamepads> pads;
    std::vector<Held> held;
    PointerOwner pointerOwner = PointerOwner::None;
    SDL_TouchID primaryTouch = 0;
    SDL_FingerID primaryFinger = 0;
    glm::vec2 pointerPosition{0.0f, 0.0f};
};

}  // namespace engine::input
