#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Animation {

class KestrowAnimationActivator;

// Binds multi-animators to an activator by scene object name when it wakes: the
// multi-animator of each object named in `objectNames`, in order, becomes the activator's
// `multiAnimations`. When disabled it stops their animations of its own object.
class LoadAnimationRuntime : public engine::Component {
  public:
    void Awake() override;
    void OnDisable() override;

    std::vector<std::string> objectNames;
    engine::Ref<KestrowAnimationActivator> activator;
    engine::Ref<engine::GameObject> AnimationHandler;  // kept for scenes that set it; not read
};

}  // namespace Kestrow::Framework::Animation
