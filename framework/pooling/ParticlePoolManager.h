#pragma once

#include <string_view>
#include <vector>

#include "framework/pooling/ObjectPool.h"
#include "framework/utility/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/Sequence.h"

namespace Kestrow::Framework::Pooling {

// The registry of the scene's particle pools: every ObjectPool on a direct child of the
// manager's object, found by that child's name. The children are taken in one at a time,
// a hundredth of a second apart, so a scene with many pools does not fill them all in one
// frame; a lookup made before its pool is taken in finds nothing yet.
class ParticlePoolManager : public Utility::Singleton<ParticlePoolManager> {
  public:
    // Seconds between two children taken in.
    static constexpr float kRegisterSpacing = 0.01f;

    std::vector<engine::Ref<ObjectPool>> particlePools;

    // The first registered pool whose object is called `name`; null when none is.
    ObjectPool* GetParticlePool(std::string_view name) const;

  protected:
    void AwakeSingleton() override;

  private:
    engine::Sequence RegisterChildren();
};

}  // namespace Kestrow::Framework::Pooling
