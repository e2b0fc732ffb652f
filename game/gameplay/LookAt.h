#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Gameplay {

// Eyes (or anything) that keep facing a target: every frame each of `eyes` turns so its
// forward axis points at `lookAtTarget`. An eye or a target that is gone is skipped.
class LookAt : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> eyes;
    engine::Ref<engine::GameObject> lookAtTarget;

    void Update() override;
};

}  // namespace Kestrow::Pelloran::Gameplay
