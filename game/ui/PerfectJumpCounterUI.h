#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

// The streak counter beside the score ("×5"): it slides in with the first perfect landing
// of a streak, bumps with each one after, and slides out when the streak ends or the run does.
// It grows bolder with the streak: bigger digits in the tier's colour on a pill dark enough
// for them (StreakLook). It hears the perfect landings ("OnPerfectJump") and the end of an
// endless run ("OnDeath"), and reads the streak from the player, where a broken streak shows,
// and from the run controller, where a quit run shows.
class PerfectJumpCounterUI : public engine::Component {
  public:
    static inline engine::Ref<PerfectJumpCounterUI> instance;

    engine::Ref<engine::GameObject> content;
    engine::Ref<tween::TweenAnimation> anim;      // the bump
    engine::Ref<tween::TweenAnimation> moveAnim;  // the entrance; backwards, the leave
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> pill;  // optional: the ground the digits stand on

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Endless runs only: the counter shows `count` perfect landings, in the look of the
    // player's streak tier (the first tier without a player).
    void Show(int count);
    // The tier whose look the counter wears.
    int tier() const noexcept { return tier_; }
    void Hide();

    static constexpr const char* kHideCall = "HideContent";

  private:
    void OnPerfectJump(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnDeath(const void* sender, const Framework::Events::GameEventArgs& args);
    void Wear(int tier);

    // Perfect landings in the player's streak when last looked at.
    int streak_ = 0;
    int tier_ = 0;
    Framework::Events::EventSubscription perfectJump_;
    Framework::Events::EventSubscription death_;
};

}  // namespace Kestrow::Pelloran::UI
