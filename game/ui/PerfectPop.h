#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {

// The word that pops over the tower on a perfect landing ("Perfect!", translated): it
// springs up to a size that grows with the streak's tier, in the tier's colour, holds a
// moment and fades. Its text is set at the size of the largest tier and only ever scaled
// down, so every tier's word stays crisp. Each perfect landing starts it again. It runs on real
// time, so a run that has sped up does not rush it past the eye.
class PerfectPop : public engine::Component {
  public:
    engine::Ref<engine::GameObject> content;  // scaled as it pops; hidden between pops
    engine::Ref<engine::ui::Text> text;

    // Seconds of real time.
    static constexpr float kGrowSeconds = 0.22f;
    static constexpr float kHoldSeconds = 0.35f;
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kShowSeconds = kGrowSeconds + kHoldSeconds + kFadeSeconds;

    void Start() override;
    void Update() override;

    // Pops in the look of `tier` (StreakLook).
    void Pop(int tier);
    // The size the pop grows to, times the content's own size (1 for the largest tier).
    float targetScale() const noexcept { return targetScale_; }
    bool showing() const noexcept { return showing_; }

  private:
    void OnPerfectJump(const void* sender, const Framework::Events::GameEventArgs& args);
    void Apply();

    float elapsed_ = 0.0f;
    float targetScale_ = 1.0f;
    glm::vec4 color_{1.0f};
    bool showing_ = false;
    Framework::Events::EventSubscription perfectJump_;
};

}  // namespace Kestrow::Pelloran::UI
