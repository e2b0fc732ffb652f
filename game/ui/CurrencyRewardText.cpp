#include "game/ui/CurrencyRewardText.h"

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::UI {

void CurrencyRewardText::Awake() {
    Instance = this;
}

void CurrencyRewardText::OnDestroy() {
    Instance.ResetIf(this);
}

void CurrencyRewardText::SetCurrency(int amount) {
    if (!content) {
        return;
    }
    content->SetActive(true);
    if (currencyReward) {
        currencyReward->SetText("+" + std::to_string(amount));
    }
    for (tween::TweenAnimation* animation :
         content->GetComponentsInChildren<tween::TweenAnimation>()) {
        animation->Restart();
    }
    for (engine::render::ParticleSystem* effect :
         content->GetComponentsInChildren<engine::render::ParticleSystem>()) {
        effect->Play();
    }
}

}  // namespace Kestrow::Pelloran::UI
