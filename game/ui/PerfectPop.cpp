/*
 * Runs the pop off a single clock, elapsed_. A perfect landing resets it through Pop, Update
 * advances it by unscaled time, and Apply works out size and opacity afresh from it. No size or
 * fade is carried from frame to frame, so a landing in the middle of a pop simply starts the curve
 * over.
 */
#include "game/ui/PerfectPop.h"

#include <algorithm>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/StreakLook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"
#include "platform/tween/Easing.h"

namespace Kestrow::Pelloran::UI {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;

// The pop starts this small and overshoots on its way up (a back ease).
constexpr float kStartShare = 0.3f;

}  // namespace

void PerfectPop::Start() {
    perfectJump_ = EventSubscription::Subscribe(
        Names::OnPerfectJump, NotifyEvent::Bind<&PerfectPop::OnPerfectJump>(*this));
    // A pop asked for before Start has already shown the content; hiding it here would cut that
    // pop short.
    if (engine::GameObject* box = content.get(); box != nullptr && !showing_) {
        box->SetActive(false);
    }
}

void PerfectPop::OnPerfectJump(const void* /*sender*/,
                               const Framework::Events::GameEventArgs& /*args*/) {
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    Pop(player != nullptr ? Gameplay::StreakLook::TierOfLanding(*player) : 0);
}

void PerfectPop::Pop(int tier) {
    const Gameplay::StreakLook& look = Gameplay::StreakLook::ForTier(tier);
    // A ratio to the largest tier: a popScale of 1.2 against a largest of 1.5 gives 0.8.
    targetScale_ = look.popScale / Gameplay::StreakLook::LargestPop();
    color_ = look.color;
    elapsed_ = 0.0f;
    showing_ = true;
    if (engine::GameObject* box = content.get()) {
        box->SetActive(true);
    }
    // Applied at once, or the content would come up with the size and faded colour the last pop
    // ended on.
    Apply();
}

void PerfectPop::Update() {
    if (!showing_) {
        return;
    }
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ >= kShowSeconds) {
        showing_ = false;
        if (engine::GameObject* box = content.get()) {
            box->SetActive(false);
        }
        return;
    }
    Apply();
}

void PerfectPop::Apply() {
    // Growth is held at its end value once kGrowSeconds have passed.
    const float grown =
        tween::Easing::Evaluate(tween::Ease::backOut, std::min(1.0f, elapsed_ / kGrowSeconds));
    const float scale = targetScale_ * (kStartShare + (1.0f - kStartShare) * grown);
    if (engine::GameObject* box = content.get()) {
        box->transform().SetLocalScale({scale, scale, 1.0f});
    }
    // Negative, so clamped to 0, until growing and holding are over at 0.57 s; at 0.695 s the word
    // is half faded, and at 0.82 s Update hides it.
    const float fading =
        std::clamp((elapsed_ - kGrowSeconds - kHoldSeconds) / kFadeSeconds, 0.0f, 1.0f);
    if (engine::ui::Text* word = text.get()) {
        const float alpha = 1.0f - fading;
        word->SetColor({color_.r, color_.g, color_.b, alpha});
        // The rim fades with the word, or a fading pop would leave its outline behind.
        const glm::vec4 rim = word->outlineColor();
        word->SetOutline(word->outlineWidth(), {rim.r, rim.g, rim.b, alpha});
    }
}

}  // namespace Kestrow::Pelloran::UI
