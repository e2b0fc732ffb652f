/*
 * Turns each activation of its object into one spawn, if a pool is set.
 */
#include "framework/pooling/OnEnableParticleInstantiate.h"

namespace Kestrow::Framework::Pooling {

void OnEnableParticleInstantiate::OnEnable() {
    if (ObjectPool* pool = particlePool.get()) {
        pool->SpawnObjectAt(gameObject());
    }
}

}  // namespace Kestrow::Framework::Pooling
