#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {

// The "+N" that celebrates the currency a completed level pays. A level pays the run
// controller's levelCompleteReward the first time it is completed ("OnLevelCompleted") while
// currency is on, and that is when it shows.
class CurrencyRewardText : public engine::Component {
  public:
    static inline engine::Ref<CurrencyRewardText> Instance;

    engine::Ref<engine::ui::Text> currencyReward;
    engine::Ref<engine::GameObject> content;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows "+amount" and replays every tween and particle effect under the content.
    void SetCurrency(int amount);

  private:
    void OnLevelCompleted(const void* sender, const Framework::Events::GameEventArgs& args);

    Framework::Events::EventSubscription levelCompleted_;
};

}  // namespace Kestrow::Pelloran::UI
