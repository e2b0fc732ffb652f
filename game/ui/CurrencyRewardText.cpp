/*
 * Shows a reward amount and replays the effects around it. The completion event reaches
 * OnLevelCompleted, which needs a run with currency enabled and passes that run's reward to
 * SetCurrency. SetCurrency makes no such check itself, so a direct caller decides whether a reward
 * is due.
 */
#include "game/ui/CurrencyRewardText.h"

#include <string>
#include <vector>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

void CurrencyRewardText::Awake() {
    Instance = this;
}

void CurrencyRewardText::Start() {
    levelCompleted_ = Framework::Events::EventSubscription::Subscribe(
        Framework::Events::EventNames::OnLevelCompleted,
        Framework::Events::NotifyEvent::Bind<&CurrencyRewardText::OnLevelCompleted>(*this));
}

void CurrencyRewardText::OnLevelCompleted(const void* /*sender*/,
                                          const Framework::Events::GameEventArgs& /*args*/) {
    const Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    if (run != nullptr && run->CurrencyEnabled()) {
        SetCurrency(run->levelCompleteReward);
    }
}

void CurrencyRewardText::OnDestroy() {
    Instance.ResetIf(this);
}

void CurrencyRewardText::SetCurrency(int amount) {
    // The content holds the tweens and effects, so without it the call does nothing and the label
    // keeps its text.
    if (!content) {
        return;
    }
    content->SetActive(true);
    // The label is optional: without it the tweens and effects still replay.
    if (currencyReward) {
        // An amount of 25 reads "+25"; the plus is a fixed prefix, not derived from the sign.
        currencyReward->SetText("+" + std::to_string(amount));
    }
    for (tween::TweenAnimation* animation :
         content->GetComponentsInChildren<tween::TweenAnimation>()) {
        // Restarting lets a tween that already ran for an earlier reward run again from its
        // beginning.
        animation->Restart();
    }
    for (engine::render::ParticleSystem* effect :
         content->GetComponentsInChildren<engine::render::ParticleSystem>()) {
        effect->Play();
    }
}

}  // namespace Kestrow::Pelloran::UI
