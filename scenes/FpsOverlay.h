#pragma once

#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Utility {
class FPS;
}

namespace Kestrow::Pelloran::Scenes {

// The frame-rate overlay (Framework::Utility::FPS) for development: a small dark window at
// the top left, above every screen, kept across scenes. Built shown or hidden; Toggle
// shows or hides it (F3 in the window).
struct FpsOverlay {
    static engine::Ref<Framework::Utility::FPS> Build(bool shown);
    static void Toggle(Framework::Utility::FPS& overlay);
};

}  // namespace Kestrow::Pelloran::Scenes
