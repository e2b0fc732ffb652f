#pragma once

#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::UI {
class FirstJumpHint;
}

namespace Kestrow::Pelloran::Scenes {

// The new player's hint over the character on the first bars (UI::FirstJumpHint): a canvas
// of its own above the run's pieces, which never takes a tap.
struct FirstJumpHintLayout {
    static engine::Ref<UI::FirstJumpHint> Build();
};

}  // namespace Kestrow::Pelloran::Scenes
