#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

// The streak counter beside the score ("×5"): it slides in with the first perfect landing
// of a streak, bumps with each one after, and slides out when the streak ends.
class PerfectJumpCounterUI : public engine::Component {
  public:
    static inline engine::Ref<PerfectJumpCounterUI> instance;

    engine::Ref<engine::GameObject> content;
    engine::Ref<tween::TweenAnimation> anim;      // the bump
    engine::Ref<tween::TweenAnimation> moveAnim;  // the entrance; backwards, the leave
    engine::Ref<engine::ui::Text> text;

    void Awake() override;
    void OnDestroy() override;

    // Endless runs only: the counter shows `count` perfect landings.
    void Show(int count);
    void Hide();

    static constexpr const char* kHideCall = "HideContent";
};

}  // namespace Kestrow::Pelloran::UI
