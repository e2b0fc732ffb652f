#pragma once

#include <string>

#include "framework/pooling/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Pooling {

// Spawns copies from the particle pool named particleName (ParticlePoolManager), looked up
// before the first frame and again at a spawn that still has none (the registry fills over
// a few frames).
class ParticlePoolFinder : public engine::Component {
  public:
    std::string particleName;
    engine::Ref<ObjectPool> particlePool;

    void Start() override;
    // A copy at `posToSpawn`'s world position; null while no pool of the name is known.
    engine::GameObject* Spawn(const engine::GameObject& posToSpawn);

  private:
    void FindPool();
};

}  // namespace Kestrow::Framework::Pooling
