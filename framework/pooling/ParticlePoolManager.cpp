/*
 * Fills a list of pools from the object's children in a timed sequence started at awake, and
 * answers lookups by name from what the list holds so far.
 */
#include "framework/pooling/ParticlePoolManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Framework::Pooling {

void ParticlePoolManager::AwakeSingleton() {
    particlePools.clear();
    StartSequence(RegisterChildren());
}

engine::Sequence ParticlePoolManager::RegisterChildren() {
    // By index: a child added while the walk waits is still met.
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        if (ObjectPool* pool = transform().GetChild(i)->gameObject().GetComponent<ObjectPool>()) {
            particlePools.emplace_back(pool);
        }
        // The wait follows a child without a pool too.
        co_await engine::WaitForSeconds(kRegisterSpacing);
    }
}

ObjectPool* ParticlePoolManager::GetParticlePool(std::string_view name) const {
    for (const engine::Ref<ObjectPool>& pool : particlePools) {
        // A destroyed pool stays listed but is skipped; the name is read at lookup, so a rename
        // counts.
        if (pool && pool->gameObject().name() == name) {
            return pool.get();
        }
    }
    return nullptr;
}

}  // namespace Kestrow::Framework::Pooling
