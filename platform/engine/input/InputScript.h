#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/input/InputSource.h"

namespace engine::input {

// A script of player actions for tests and demos, one step a line:
//
//     # comments and blank lines are skipped
//     1.5 tap Play            the UI element named Play, at the centre of where it is drawn
//     2.0 tap 540 1600        reference coordinates (1080x1920, origin top left, y down)
//     2.5 drag 900 900 200 900 0.25   from, to, and seconds (0.3 when left out)
//     3.0 back                the device back key
//     4.0 key space           space, enter, escape, f11 or a (the gamepad's A)
//     6.0 screenshot menu.png the next drawn frame, as PNG (nothing is drawn headless)
//     9.0 quit
//
// Times are seconds of real time since start-up, which a headless or screenshot run
// simulates, so a script plays the same on any machine. Steps run in time order; steps of
// the same time in the order written.
struct InputScript {
    struct TapElement {
        std::string name;
    };
    struct TapPoint {
        glm::vec2 reference{0.0f};
    };
    struct Drag {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        double seconds = 0.0;
    };
    struct Back {};
    struct PressKey {
        Key key = Key::Space;
    };
    struct Screenshot {
        std::filesystem::path file;
    };
    struct Quit {};

    using Action = std::variant<TapElement, TapPoint, Drag, Back, PressKey, Screenshot, Quit>;

    struct Step {
        double time = 0.0;
        Action action;
        int line = 0;  // where it was written, for messages
    };

    std::vector<Step> steps;

    // The longest wait a script may ask for: a day of play is a typo, not a demo.
    static constexpr double kMaxTime = 86'400.0;
    static constexpr double kDefaultDragSeconds = 0.3;

    // The script in `text`, or the first fault found, as "LINE: what is wrong" in `error`.
    static bool Parse(std::string_view text, InputScript& out, std::string& error);
    // The same for a file; the message then starts with the file's name.
    static bool Load(const std::filesystem::path& file, InputScript& out, std::string& error);
};

}  // namespace engine::input
