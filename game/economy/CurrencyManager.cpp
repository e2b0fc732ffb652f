#include "game/economy/CurrencyManager.h"

#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"

namespace Kestrow::Pelloran::Economy {

using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;
using Framework::Saving::SaveManager;

void CurrencyManager::AwakeSingleton() {
    registered = true;
    if (loadOnAwake) {
        LoadCurrency();
    }
    onPickup =
        EventSubscription::Subscribe(Framework::Events::EventNames::OnCurrencyPickup,
                                     NotifyEvent::Bind<&CurrencyManager::OnCurrencyPickup>(*this));
}

void CurrencyManager::OnDestroy() {
    onPickup.Reset();
    // A second manager in a scene never loaded the count, so it must not write it back.
    if (saveOnDestroy && registered) {
        SaveCurrency();
    }
}

void CurrencyManager::LoadCurrency() {
    currency = SaveManager::Load<int>(CurrencySavingKeys::SavedCurrency);
}

void CurrencyManager::SaveCurrency() const {
    SaveManager::Save<int>(currency, CurrencySavingKeys::SavedCurrency);
}

// Every pickup is worth one, whatever the event carries.
void CurrencyManager::OnCurrencyPickup(const void* /*sender*/,
                                       const Framework::Events::GameEventArgs& /*args*/) {
    ++currency;
}

}  // namespace Kestrow::Pelloran::Economy
