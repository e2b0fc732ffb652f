#include "framework/pooling/ParticlePoolFinder.h"

#include "framework/pooling/ParticlePoolManager.h"

namespace Kestrow::Framework::Pooling {

void ParticlePoolFinder::Start() {
    FindPool();
}

void ParticlePoolFinder::FindPool() {
    // Asking a registry that does not exist would make an empty one, which finds nothing.
    if (ParticlePoolManager::InstanceExists()) {
        particlePool = ParticlePoolManager::Instance().GetParticlePool(particleName);
    }
}

engine::GameObject* ParticlePoolFinder::Spawn(const engine::GameObject& posToSpawn) {
    if (!particlePool) {
        FindPool();
    }
    ObjectPool* pool = particlePool.get();
    return pool != nullptr ? pool->SpawnObjectAt(posToSpawn) : nullptr;
}

}  // namespace Kestrow::Framework::Pooling
