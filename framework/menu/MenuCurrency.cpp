/*
 * Shows a stat's value through a number ticker, refreshed by the stat's own event. Start
 * subscribes, makes a first update and begins the quiet period; later updates come through
 * OnStatEvent and read the value afresh.
 */
#include "framework/menu/MenuCurrency.h"

#include "framework/events/NotifyEvent.h"
#include "framework/interface/NumbersUpdate.h"
#include "framework/menu/MenuStats.h"
#include "framework/stats/Stat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Framework::Menu {

void MenuCurrency::Start() {
    firstTime = true;
    // An unknown stat leaves the counter without a subscription, so later changes don't reach it.
    if (const Stats::Stat* stat = MenuStats::Find(currencyStatName)) {
        onStat = Events::EventSubscription::Subscribe(
            stat->GetStatEvent(), Events::NotifyEvent::Bind<&MenuCurrency::OnStatEvent>(*this));
    }
    OnUpdateCurrencyText();
    if (engine::ui::Text* text = currencyText.get()) {
        text->SetText("0");
    }
    Invoke("ClearFirstTime", kQuietStartSeconds, [this] { firstTime = false; });
}

void MenuCurrency::OnUpdateCurrencyText() {
    engine::ui::Text* text = currencyText.get();
    if (text == nullptr) {
        return;
    }
    if (auto* ticker = text->GetComponent<Interface::NumbersUpdate>()) {
        // The flag is false during the quiet period and true once the timer has cleared
        // `firstTime`.
        ticker->SetNumber(MenuStats::ReadInt(currencyStatName), !firstTime);
    }
}

void MenuCurrency::OnStatEvent(const void* /*sender*/, const Events::GameEventArgs& /*args*/) {
    OnUpdateCurrencyText();
}

}  // namespace Kestrow::Framework::Menu
