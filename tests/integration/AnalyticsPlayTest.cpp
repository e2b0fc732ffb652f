/*
 * Plays three endless runs with coins in them, then checks the analytics log against two
 * independent counts: the pickup events raised during play and the TotalCurrency stat. ReadFlows
 * folds the logged lines into sums for the comparison. The event counter must exist before the
 * first run, and each run must reach its reset before the log is read, or the sums would cover
 * different spans.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/events/GameEventNames.h"
#include "framework/stats/StatManager.h"
#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/GameManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using analytics::AnalyticsService;

constexpr int kRuns = 3;
constexpr int kLandings = 30;
// As wide as the body, so a coin the bar sweeps past the character is taken.
constexpr float kCoinRadius = 0.5f;

// The last two sums are shares of the first two, not additions to them: a gift of 50 and 3
// pickups, all logged as Source, give sources = 53.
struct Flows {
    int sources = 0;
    int sinks = 0;
    int pickups = 0;
    int gifts = 0;
};

Flows ReadFlows() {
    Flows flows;
    for (const std::string& line : AnalyticsService::ReadBack()) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["kind"] != "resource") {
            continue;
        }
        // Whatever is not marked Source lands in sinks, so an unexpected flow would show up in the
        // test's check for 0.
        const int amount = event["amount"].get<int>();
        (event["flow"] == "Source" ? flows.sources : flows.sinks) += amount;
        if (event["itemType"] == "pickup") {
            flows.pickups += amount;
        }
        if (event["itemId"] == "StartCurrency") {
            flows.gifts += amount;
        }
    }
    return flows;
}

class AnalyticsPlayTest : public GameSceneFixture {
  protected:
    // The service is reached through static calls and is not owned by the fixture, so it has to be
    // closed by hand.
    ~AnalyticsPlayTest() override { AnalyticsService::Close(); }

    static int Balance() {
        return Framework::Stats::StatManager::Instance()
            .GetStatValue("TotalCurrency")
            .GetValue<std::int32_t>();
    }
};

// Every coin of the balance is accounted for: the first start's gift as a reward, and each
// endless run's pickups once its character dies.
TEST_F(AnalyticsPlayTest, ResourceEventsAddUpToTheBalanceAndThePickups) {
    manager().currencyObject = std::make_shared<engine::SceneTemplate>(
        "Coin", [](engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& coin = engine::CreateGameObject("Coin", parent);
            auto& trigger = coin.AddComponent<engine::SphereCollider>();
            // A trigger reports the overlap without pushing back, so a coin does not knock the
            // character off its path.
            trigger.SetIsTrigger(true);
            trigger.SetRadius(kCoinRadius);
            coin.AddComponent<Gameplay::CurrencyObject>();
            return coin;
        });
    ASSERT_TRUE(manager().CurrencyEnabled());
    testsupport::EventCounter pickups(Framework::Events::EventNames::OnCurrencyPickup);
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        StartRun();
        ASSERT_GE(PlayRunToDeath(kLandings), 0);
        ASSERT_TRUE(RunUntilReset());
    }
    ASSERT_GT(pickups.count(), 0) << "the runs must pick coins up for the sums to mean much";

    const Flows flows = ReadFlows();
    EXPECT_EQ(flows.gifts, manager().StartCurrency);
    // A sum of amounts is compared with a number of events, which holds only if each pickup is
    // worth 1.
    EXPECT_EQ(flows.pickups, pickups.count());
    EXPECT_EQ(flows.sinks, 0);
    // Nothing is spent, so a gift of 50 and 12 pickups would have to leave a balance of 62.
    EXPECT_EQ(flows.sources, Balance());
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
