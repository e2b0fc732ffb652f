#pragma once

#include "framework/animation/KestrowAnimator.h"
#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {

// The currency number on screen: the statistic "TotalCurrency" when the currency is updated,
// counted up by each pickup during a run, with a little pulse whenever it changes (not in the
// first second of the game, when it only takes its starting value).
//
// Wiring: the component sits on the object with the number's Text; `Animation` is the pulse
// (a scale animation of the number, played forwards).
class CurrencyCounter : public engine::Component {
  public:
    static inline engine::Ref<CurrencyCounter> Instance;

    // Game seconds before the number pulses at all.
    static constexpr float kQuietStartSeconds = 1.0f;

    bool BlockUpdate = false;
    engine::Ref<Framework::Animation::KestrowAnimator> Animation;
    // The value shown.
    int stat = 0;

    void Start() override;
    void OnDestroy() override;

    // "UpdateCurrency": the number becomes the statistic again.
    void OnUpdate(const void* sender, const Framework::Events::GameEventArgs& args);
    // "OnCurrencyPickup": argument 0 is added to the number.
    void OnUpdateAdditive(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    void Show();
    void Pulse();
    engine::ui::Text* Label();

    engine::Ref<engine::ui::Text> text_;
    bool looked_ = false;
    Framework::Events::EventSubscription pickup_;
    Framework::Events::EventSubscription update_;
};

}  // namespace Kestrow::Pelloran::UI
