#include "game/ui/PerfectJumpCounterUI.h"

#include <charconv>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/StreakLook.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::UI {

namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;

// The multiplication sign in UTF-8: "×5".
constexpr char kTimes[2] = {static_cast<char>(0xC3), static_cast<char>(0x97)};

// The perfect landings of the player's streak: its first landing only starts it.
int PerfectLandings() {
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    return player != nullptr ? player->PerfectJumpTotal - 1 : 0;
}

}  // namespace

void PerfectJumpCounterUI::Awake() {
    instance = this;
}

void PerfectJumpCounterUI::Start() {
    perfectJump_ = EventSubscription::Subscribe(
        Names::OnPerfectJump, NotifyEvent::Bind<&PerfectJumpCounterUI::OnPerfectJump>(*this));
    death_ = EventSubscription::Subscribe(Names::OnDeath,
                                          NotifyEvent::Bind<&PerfectJumpCounterUI::OnDeath>(*this));
    streak_ = PerfectLandings();
}

void PerfectJumpCounterUI::OnPerfectJump(const void* /*sender*/,
                                         const Framework::Events::GameEventArgs& /*args*/) {
    streak_ = PerfectLandings();
    Show(streak_);
}

void PerfectJumpCounterUI::OnDeath(const void* /*sender*/,
                                   const Framework::Events::GameEventArgs& /*args*/) {
    Hide();
}

// No event tells a streak's end (a landing off the angle, a death, a revive, a new run): the
// player's count falling back shows it, looked at before the frame is drawn. Nor does one
// tell a quit run, which leaves the player's count as it was: the run controller no longer
// running one shows it.
void PerfectJumpCounterUI::LateUpdate() {
    const int landings = PerfectLandings();
    if (landings <= 0 && streak_ > 0) {
        Hide();
    }
    streak_ = landings;
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager != nullptr && !manager->gameStarted) {
        Hide();
    }
}

void PerfectJumpCounterUI::OnDestroy() {
    instance.ResetIf(this);
}

void PerfectJumpCounterUI::Show(int count) {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager != nullptr && !manager->isEndless()) {
        return;
    }
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    Wear(player != nullptr ? Gameplay::StreakLook::TierOfLanding(*player) : 0);
    if (engine::ui::Text* digitsText = text.get()) {
        char digits[16] = {kTimes[0], kTimes[1]};
        const auto written = std::to_chars(digits + sizeof kTimes, digits + sizeof digits, count);
        digitsText->SetText(
            std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    }
    engine::GameObject* box = content.get();
    if (box == nullptr) {
        return;
    }
    // A leave still under way is called off: the counter that is sliding out would
    // otherwise vanish under the new streak's number.
    const bool leaving = IsInvoking(kHideCall);
    CancelInvoke(kHideCall);
    if (box->activeSelf() && !leaving) {
        if (tween::TweenAnimation* bump = anim.get()) {
            bump->Restart();
        }
        return;
    }
    box->SetActive(true);
    if (tween::TweenAnimation* entrance = moveAnim.get()) {
        entrance->Restart();
    }
}

void PerfectJumpCounterUI::Wear(int tier) {
    tier_ = tier;
    const Gameplay::StreakLook& look = Gameplay::StreakLook::ForTier(tier);
    if (engine::ui::Text* digitsText = text.get()) {
        digitsText->SetFontSize(look.counterSize);
        digitsText->SetColor(look.color);
    }
    if (engine::ui::Image* ground = pill.get()) {
        ground->SetColor(look.counterPill);
    }
}

void PerfectJumpCounterUI::Hide() {
    const engine::GameObject* box = content.get();
    if (box == nullptr || !box->activeSelf() || IsInvoking(kHideCall)) {
        return;
    }
    float seconds = 0.0f;
    engine::TimeMode clock = engine::TimeMode::Scaled;
    if (tween::TweenAnimation* entrance = moveAnim.get()) {
        entrance->PlayBackwards();
        seconds = entrance->duration();
        // The delayed call counts on the animation's own clock, so a time scale of 0 cannot stop
        // one and not the other.
        clock = entrance->settings.timeMode;
    }
    Invoke(
        kHideCall, seconds,
        [this] {
            if (engine::GameObject* shown = content.get()) {
                shown->SetActive(false);
            }
        },
        clock);
}

}  // namespace Kestrow::Pelloran::UI
