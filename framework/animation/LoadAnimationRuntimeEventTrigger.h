#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/EventTrigger.h"

namespace Kestrow::Framework::Animation {

// Plays an object's multi-animator on its own object from a pointer event: for each entry
// of `types`, an event of that kind animates with the multi-animator of the scene object
// named by the same entry of `animationStrings`. One animation starts at a time: a start
// waits while the last one began less than 0.1 s ago.
class LoadAnimationRuntimeEventTrigger : public engine::Component {
  public:
    // How long a start holds off the next one (seconds of scaled game time).
    static constexpr float kStartHoldSeconds = 0.1f;

    void Awake() override;
    // A start cut short by the object going inactive must not hold off every later one.
    void OnDisable() override { animationStarted = false; }

    engine::Ref<engine::ui::EventTrigger> eventTrigger;
    engine::Ref<engine::GameObject> AnimationHandler;  // kept for scenes that set it; not read
    std::vector<engine::ui::EventTriggerType> types;
    std::vector<std::string> animationStrings;  // parallel to types
    bool animationStarted = false;

  private:
    engine::Sequence StartAnimation(std::string objectName);
};

}  // namespace Kestrow::Framework::Animation
