#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Scenes {

// The coin the spawner sets on some bars, and the "+1" that rises where one is taken.
struct CurrencyPickup {
    std::shared_ptr<const engine::SceneTemplate> coin;
    std::shared_ptr<const engine::SceneTemplate> text;

    // Registers both templates on the engine.
    static CurrencyPickup Register(engine::Engine& engine);
};

}  // namespace Kestrow::Pelloran::Scenes
