/*
 * Checks that currency pickups raised on the game event bus are added up per run and sent as one
 * resource line when a death is raised. The fixture puts a tracker into the world, its static
 * helpers raise the events, and the expectations read back the text that reached the analytics
 * service. Bus and service are reached through static calls, so the fixture resets the controller
 * before each test and closes the service after it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/AnalyticsTracker.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Analytics {
namespace {

using analytics::AnalyticsService;
using Events::GameEventArgs;
using Events::GameEventManager;
namespace Names = Events::EventNames;

// Stops right where the amount goes. The tests compare whole lines, so field order and spacing
// count as much as the values.
const std::string kPickups =
    R"({"kind":"resource","flow":"Source","currency":"currency","amount":)";

std::string PickupLine(int amount) {
    return kPickups + std::to_string(amount) + R"(,"itemType":"pickup","itemId":"currencyPickup"})";
}

class AnalyticsTrackerTest : public testsupport::EngineFixture {
  protected:
    AnalyticsTrackerTest() {
        AnalyticsManager::ResetController();
        tracker = &engine::CreateGameObject("Analytics").AddComponent<AnalyticsTracker>();
        // The tracker lives through one frame before a test body raises its first event.
        Frame();
    }
    ~AnalyticsTrackerTest() override { AnalyticsService::Close(); }

    // Each event carries an amount of 1, so `times` is also the expected sum: PickUp(3) is three
    // events of 1, not one of 3.
    static void PickUp(int times) {
        for (int i = 0; i < times; ++i) {
            GameEventManager::Instance().Notify(Names::OnCurrencyPickup, GameEventArgs{1});
        }
    }
    static void Die() { GameEventManager::Instance().Notify(Names::OnDeath); }

    AnalyticsTracker* tracker = nullptr;
};

TEST_F(AnalyticsTrackerTest, EachDeathReportsWhatItsRunPickedUp) {
    PickUp(3);
    Die();
    PickUp(1);
    Die();
    EXPECT_EQ(AnalyticsService::ReadBack(),
              (std::vector<std::string>{PickupLine(3), PickupLine(1)}));
    EXPECT_EQ(tracker->currencyCollectedInRun, 0);
}

TEST_F(AnalyticsTrackerTest, ARunWithoutPickupsIsLoggedButNotSent) {
    engine::LogCapture capture;
    Die();
    EXPECT_EQ(capture.Count("RunFinished earned: 0", engine::LogLevel::Info), 1U);
    EXPECT_TRUE(AnalyticsService::ReadBack().empty());
}

TEST_F(AnalyticsTrackerTest, PickupsOfAPresetLevelNeverReachTheNextRunsReport) {
    PickUp(4);  // a level: it ends without a death
    // The game start has to drop the four pickups above; were they kept, the report would say 6
    // instead of 2.
    GameEventManager::Instance().Notify(Names::OnGameStart);
    PickUp(2);
    Die();
    EXPECT_EQ(AnalyticsService::ReadBack(), std::vector<std::string>{PickupLine(2)});
}

TEST_F(AnalyticsTrackerTest, APickupWithoutAnAmountIsIgnored) {
    engine::LogCapture capture;
    // Raised with no arguments at all: it must cost one warning and add nothing, so the report
    // below holds only the pickup of 1.
    GameEventManager::Instance().Notify(Names::OnCurrencyPickup);
    PickUp(1);
    Die();
    EXPECT_EQ(capture.Count("AnalyticsTracker:", engine::LogLevel::Warning), 1U);
    EXPECT_EQ(AnalyticsService::ReadBack(), std::vector<std::string>{PickupLine(1)});
}

TEST_F(AnalyticsTrackerTest, ADestroyedTrackerHearsNothingMore) {
    PickUp(2);
    engine::Destroy(tracker->gameObject());
    Frame();
    PickUp(1);
    Die();
    EXPECT_TRUE(AnalyticsService::ReadBack().empty());
}

}  // namespace
}  // namespace Kestrow::Framework::Analytics
