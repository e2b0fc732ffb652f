#pragma once

#include "framework/pooling/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Pooling {

// Spawns a copy from its pool where its object stands, every time the object becomes
// active: an effect that comes with something appearing.
class OnEnableParticleInstantiate : public engine::Component {
  public:
    engine::Ref<ObjectPool> particlePool;

    void OnEnable() override;
};

}  // namespace Kestrow::Framework::Pooling
