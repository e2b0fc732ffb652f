#pragma once

#include <cassert>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/engine/input/InputSource.h"

namespace engine {

// What the player did, as the game reads it during a frame. The engine calls BeginFrame
// first in every frame; it drains the installed source and latches the "this frame"
// flags, which then hold still until the next BeginFrame. With no source installed
// there is no input.
//
// A press and release that both arrive between two frames still read as down (and up)
// in that frame, so a quick tap is never lost.
//
// Main thread only.
class Input {
  public:
    // The primary pointer (mouse button, first finger) went down this frame: a tap.
    static bool GetPointerDown();
    // The primary pointer went up this frame.
    static bool GetPointerUp();
    // The primary pointer is held at the end of the input gathered for this frame.
    static bool GetPointer();
    // Last known pointer position in window pixels (top left origin, y down).
    static glm::vec2 PointerPosition();

    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetKey(Key key);
    // The device back key went down this frame (Escape on the desktop).
    static bool GetBackKeyDown() { return GetKeyDown(Key::Escape); }
    // A key the desktop treats as a tap (Space, Enter, gamepad A) went down this frame. It
    // is kept apart from the pointer because it has no screen position to hit-test.
    static bool GetTapKeyDown() {
        return GetKeyDown(Key::Space) || GetKeyDown(Key::Enter) || GetKeyDown(Key::GamepadA);
    }

    // Whether the pointer is over a UI control that takes it ("a tap on a UI control does
    // not jump"). The UI canvas installs its hit test here; without one nothing is UI. In a
    // frame where the pointer went down, the answer is the one for the UI as it stood when
    // the frame began, whatever the tap itself changed on screen since.
    static bool IsPointerOverUI();
    static void SetUIHitTest(std::function<bool(glm::vec2 windowPosition)> hitTest);

    static void BeginFrame(double realtimeSinceStartup);

    // Replaces the source (nullptr: no input). Whatever the old source held is released
    // without an up event; the latched flags of the current frame stay.
    static void SetSource(std::unique_ptr<InputSource> source);
    // Installs `source` and returns it for the caller to keep feeding; the reference is
    // valid until the source is replaced or Reset runs.
    template <std::derived_from<InputSource> T>
    static T& Install(std::unique_ptr<T> source) {
        assert(source != nullptr);
        T& installed = *source;
        SetSource(std::move(source));
        return installed;
    }

    // Drops the source, the hit test and every latched flag (between tests, on shutdown).
    static void Reset();
};

}  // namespace engine
