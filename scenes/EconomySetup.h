#pragma once

#include "platform/engine/Engine.h"

namespace Kestrow::Pelloran::Gameplay {
class GameManager;
}  // namespace Kestrow::Pelloran::Gameplay

namespace Kestrow::Pelloran::Scenes {

// What the run sells and pays: the price lists (a Price each, so PriceManager answers them
// from the scene's build on), the reward list, the coin the spawner sets on the bars and the
// counter of the coins picked up ("SavedCurrency").
struct EconomySetup {
    static void Build(engine::Engine& engine, Gameplay::GameManager& run);
};

}  // namespace Kestrow::Pelloran::Scenes
