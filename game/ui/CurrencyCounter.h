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
// While the number is off screen (the menus, and the pill with them, are away during a run)
// it keeps what it showed: a change seen by no one is no news. When it comes back it rolls
// from there to the balance over kRollSeconds and pulses as it arrives, so the coins of the
// run just played are counted in before the player's eyes.
//
// Wiring: the component sits on the object with the number's Text; `Animation` is the pulse
// (a scale animation of the number, played forwards).
class CurrencyCounter : public engine::Component {
  public:
    static inline engine::Ref<CurrencyCounter> Instance;

    // Game seconds before the number pulses at all.
    static constexpr float kQuietStartSeconds = 1.0f;
    // Game seconds of the roll: long enough to read as counting, short enough to be over
    // before the menu's buttons have settled.
    static constexpr float kRollSeconds = 0.6f;

    bool BlockUpdate = false;
    engine::Ref<Framework::Animation::KestrowAnimator> Animation;
    // The value shown.
    int stat = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    bool Rolling() const { return rolling_; }

    // "UpdateCurrency": the number becomes the statistic again.
    void OnUpdate(const void* sender, const Framework::Events::GameEventArgs& args);
    // "OnCurrencyPickup": argument 0 is added to the number.
    void OnUpdateAdditive(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    bool OnScreen() const;
    void Show();
    void Draw(int value);
    void Pulse();
    engine::ui::Text* Label();

    engine::Ref<engine::ui::Text> text_;
    bool looked_ = false;
    bool started_ = false;
    // The number the text says, which lags `stat` while off screen and during a roll.
    int shown_ = 0;
    int rollFrom_ = 0;
    float rollSeconds_ = 0.0f;
    bool rolling_ = false;
    Framework::Events::EventSubscription pickup_;
    Framework::Events::EventSubscription update_;
};

}  // namespace Kestrow::Pelloran::UI
