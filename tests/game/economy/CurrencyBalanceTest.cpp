/*
 * Checks spending against the "TotalCurrency" statistic: a cost is taken in full or not at all,
 * and a refusal leaves the balance as it was. The fixture starts the statistics with a given
 * balance, and the results are read both through CurrencyBalance and from the statistic itself.
 * The last test runs with no statistics at all.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventManager.h"
#include "game/economy/CurrencyBalance.h"
#include "platform/engine/Log.h"
#include "tests/game/economy/EconomyFixture.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using economytest::Listener;
using Result = CurrencyBalance::SpendResult;

class CurrencyBalanceTest : public economytest::EconomyFixture {};

TEST_F(CurrencyBalanceTest, SpendingNeverTakesTheBalanceBelowZero) {
    const struct {
        int balance;
        int cost;
        Result result;
        int after;
        std::size_t outOfCurrency;
    } cases[] = {
        {40, 50, Result::NotEnough, 40, 1},   {40, 41, Result::NotEnough, 40, 1},
        {40, 40, Result::Spent, 0, 0},        {100, 30, Result::Spent, 70, 0},
        {0, 0, Result::Spent, 0, 0},          {0, 1, Result::NotEnough, 0, 1},
        {10, -5, Result::InvalidCost, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.cost));
        StartStats(c.balance);
        // Made after StartStats, so it hears only what the spending raises: one event for a cost
        // of 41 against 40, none for the invalid -5.
        Listener outOfCurrency(kOutOfCurrency);
        EXPECT_EQ(CurrencyBalance::Balance(), c.balance);
        // CanSpend has to agree with Spend, so it is asked first, while the balance is still
        // untouched.
        EXPECT_EQ(CurrencyBalance::CanSpend(c.cost), c.result == Result::Spent);
        EXPECT_EQ(CurrencyBalance::Spend(c.cost), c.result);
        EXPECT_EQ(CurrencyBalance::Balance(), c.after);
        EXPECT_EQ(TotalCurrency(), c.after);
        EXPECT_EQ(outOfCurrency.heard.size(), c.outOfCurrency);
        StopStats();
    }
}

TEST_F(CurrencyBalanceTest, SpendsInTurnUntilTheBalanceRunsOut) {
    StartStats(25);
    EXPECT_EQ(CurrencyBalance::Spend(10), Result::Spent);
    EXPECT_EQ(CurrencyBalance::Spend(10), Result::Spent);
    // 25 - 10 - 10 leaves 5, which doesn't cover a third 10 and isn't used up in part.
    EXPECT_EQ(CurrencyBalance::Spend(10), Result::NotEnough);
    EXPECT_EQ(CurrencyBalance::Balance(), 5);
}

TEST_F(CurrencyBalanceTest, WithoutTheStatThereIsNothingToSpendAndNothingIsCreated) {
    engine::LogCapture capture;
    EXPECT_EQ(CurrencyBalance::Balance(), 0);
    EXPECT_FALSE(CurrencyBalance::CanSpend(0));
    EXPECT_EQ(CurrencyBalance::Spend(5), Result::NoBalance);
    // Asking for a balance must not bring a manager into being as a side effect.
    EXPECT_FALSE(Framework::Stats::StatManager::InstanceExists());
    EXPECT_EQ(capture.Count("No TotalCurrency", engine::LogLevel::Error), 1U);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
