#pragma once

#include <string>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Menu {

// A currency counter fed by a stat: whenever the stat's event arrives, the number ticker on
// `currencyText`'s object counts to the stat's value. For its first seconds the counter jumps
// straight to the value (the balance loading is not news); after that each change is
// counted and announced.
class MenuCurrency : public engine::Component {
  public:
    // Seconds after start during which changes show without animation.
    static constexpr float kQuietStartSeconds = 5.0F;

    void Start() override;

    void OnUpdateCurrencyText();

    // Designer fields.
    std::string currencyStatName = "Currency";
    // A text with a NumbersUpdate ticker on the same object.
    engine::Ref<engine::ui::Text> currencyText;
    bool firstTime = true;

  private:
    void OnStatEvent(const void* sender, const Events::GameEventArgs& args);

    Events::EventSubscription onStat;
};

}  // namespace Kestrow::Framework::Menu
