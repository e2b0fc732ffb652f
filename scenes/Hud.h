#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::Scenes {

// What the run shows over the world: the score at the top centre, the streak counter under
// it, the level reward "+N", and the layer the floating "+N" texts are drawn on.
struct Hud {
    engine::Ref<engine::ui::Text> score;

    static Hud Build();
};

}  // namespace Kestrow::Pelloran::Scenes
