#pragma once

#include <string_view>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/utility/Singleton.h"

namespace Kestrow::Pelloran::Economy {

// Counts the currency pickups of the game under its own save key. This is not the balance
// the game spends (that is the "TotalCurrency" stat, see CurrencyBalance): the counter has
// no bound and saves only when asked or when it goes.
class CurrencyManager : public Framework::Utility::Singleton<CurrencyManager> {
  public:
    struct CurrencySavingKeys {
        static constexpr std::string_view SavedCurrency = "SavedCurrency";
    };

    int Currency() const { return currency; }
    // The saved count, 0 when never saved.
    void LoadCurrency();
    void SaveCurrency() const;
    void AddCurrency(int amount) { currency += amount; }
    void SubtractCurrency(int amount) { currency -= amount; }

    void OnDestroy() override;

    // Designer fields.
    bool loadOnAwake = true;
    bool saveOnDestroy = true;
    int currency = 0;

  protected:
    void AwakeSingleton() override;

  private:
    void OnCurrencyPickup(const void* sender, const Framework::Events::GameEventArgs& args);

    Framework::Events::EventSubscription onPickup;
    bool registered = false;
};

}  // namespace Kestrow::Pelloran::Economy
