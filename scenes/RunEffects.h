#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Scenes {

// The effect templates a run shows, registered on the engine.
struct RunEffects {
    // Sparks, a shock ring and a white core around the bar, one colour and size per streak
    // tier, fever its own.
    std::shared_ptr<const engine::SceneTemplate> perfectBurst;
    // The "+N" that floats up from a perfect landing and fades.
    std::shared_ptr<const engine::SceneTemplate> bonusText;
    // The glow and trail around the character in fever mode.
    std::shared_ptr<const engine::SceneTemplate> feverAura;
    // The shells that burst in front of the camera when a level is completed.
    std::shared_ptr<const engine::SceneTemplate> fireworks;

    static RunEffects Register(engine::Engine& engine);
};

}  // namespace Kestrow::Pelloran::Scenes
