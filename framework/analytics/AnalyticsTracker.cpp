/*
 * Adds up currency pickups in one running total, which a death reports through AnalyticsManager
 * and both a death and a game start clear. The three event subscriptions behind this are made in
 * Start and dropped in OnDestroy.
 */
#include "framework/analytics/AnalyticsTracker.h"

#include <optional>

#include "framework/analytics/AnalyticsManager.h"
#include "framework/events/GameEventNames.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::Analytics {

using Events::EventSubscription;
using Events::GameEventArgs;
using Events::NotifyEvent;
namespace Names = Events::EventNames;

void AnalyticsTracker::Start() {
    // The handlers are bound to this object, so the subscriptions must not outlive it; holding
    // them as members lets OnDestroy end them.
    pickup = EventSubscription::Subscribe(
        Names::OnCurrencyPickup, NotifyEvent::Bind<&AnalyticsTracker::OnCurrencyPickup>(*this));
    death = EventSubscription::Subscribe(Names::OnDeath,
                                         NotifyEvent::Bind<&AnalyticsTracker::OnDeath>(*this));
    gameStart = EventSubscription::Subscribe(
        Names::OnGameStart, NotifyEvent::Bind<&AnalyticsTracker::OnGameStart>(*this));
}

void AnalyticsTracker::OnDestroy() {
    pickup.Reset();
    death.Reset();
    gameStart.Reset();
}

void AnalyticsTracker::OnCurrencyPickup(const void* /*sender*/, const GameEventArgs& args) {
    const std::optional<int> amount = args.GetInt(0);
    // Without an int as first argument the pickup is left out and the total stays as it was.
    if (!amount) {
        engine::Log::Warning("AnalyticsTracker: {} came without an int amount",
                             Names::OnCurrencyPickup);
        return;
    }
    currencyCollectedInRun += *amount;
}

void AnalyticsTracker::OnDeath(const void* /*sender*/, const GameEventArgs& /*args*/) {
    // Report before clearing: pickups of 3 and 5 report 8. A second death with no pickup in
    // between reports 0, for which AnalyticsController sends no event.
    AnalyticsManager::RunFinished(currencyCollectedInRun);
    currencyCollectedInRun = 0;
}

void AnalyticsTracker::OnGameStart(const void* /*sender*/, const GameEventArgs& /*args*/) {
    currencyCollectedInRun = 0;
}

}  // namespace Kestrow::Framework::Analytics
