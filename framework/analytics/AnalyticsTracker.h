#pragma once

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Framework::Analytics {

// Counts the currency an endless run picks up and reports it when the character dies.
// A preset level raises no death: what it picks up is paid, and reported, with the level's
// reward, so the count starts again with every endless run instead of carrying a level's
// pickups into the next report.
class AnalyticsTracker : public engine::Component {
  public:
    void Start() override;
    void OnDestroy() override;

    int currencyCollectedInRun = 0;

  private:
    void OnCurrencyPickup(const void* sender, const Events::GameEventArgs& args);
    void OnDeath(const void* sender, const Events::GameEventArgs& args);
    void OnGameStart(const void* sender, const Events::GameEventArgs& args);

    Events::EventSubscription pickup;
    Events::EventSubscription death;
    Events::EventSubscription gameStart;
};

}  // namespace Kestrow::Framework::Analytics
