#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {

// The "+N" that celebrates the currency a completed level pays.
class CurrencyRewardText : public engine::Component {
  public:
    static inline engine::Ref<CurrencyRewardText> Instance;

    engine::Ref<engine::ui::Text> currencyReward;
    engine::Ref<engine::GameObject> content;

    void Awake() override;
    void OnDestroy() override;

    // Shows "+amount" and replays every tween and particle effect under the content.
    void SetCurrency(int amount);
};

}  // namespace Kestrow::Pelloran::UI
