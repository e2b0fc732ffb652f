/*
 * Feeds named events to a StatManager and checks what its stats make of them. Start takes a table
 * that gives each stat a name, the event it listens to, a type that sets the combining rule and,
 * where needed, a value kind; Notify raises an event, and the result is read back from the manager
 * or the Stat. The second argument of an event may be a reward or reset code that changes how the
 * value counts. Stop saves the stats and a later Start loads them, so loops that reuse a name wipe
 * the saves between cases.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/stats/StatManager.h"
#include "platform/engine/Log.h"
#include "tests/framework/stats/StatsFixture.h"

namespace statstest {
namespace {

using Kestrow::Framework::Events::EventSubscription;
using Kestrow::Framework::Events::NotifyEvent;

// Both codes go into the second place of an event's arguments, after the value.
constexpr int kReward = Stat::RewardCode;
constexpr int kReset = Stat::ResetCode;

// Counts and keeps the lists of one event.
struct Listener {
    // Members are built in the order they are declared, so `call` is ready when `subscription`
    // binds it. In the other direction `subscription` is destroyed first and cannot deliver to a
    // list that is gone.
    explicit Listener(std::string_view event)
        : subscription(EventSubscription::Subscribe(event, NotifyEvent::BindCallable(call))) {}
    std::vector<GameEventArgs> heard;
    // Holds the address of this object, so a Listener has to stay where it was built; a copy's
    // callable would still fill the list of the original.
    std::function<void(const void*, const GameEventArgs&)> call =
        [this](const void*, const GameEventArgs& args) { heard.push_back(args); };
    EventSubscription subscription;
};

class StatManagerTest : public StatsFixture {};

// An Undefined value reads as zero whatever it still holds.
std::string Shown(const StatValue& v) {
    return v.type() == StatValueType::Undefined ? "Undefined" : v.ToString();
}

TEST_F(StatManagerTest, StatsWithoutStoredKeysReadAsTheirKindsZero) {
    Start(MakeData({{"I", "EI", StatType::Total, StatValueType::Int},
                    {"F", "EF", StatType::Average, StatValueType::Float},
                    {"S", "ES", StatType::Current, StatValueType::String}}));
    // The kind comes from the stat's definition, since nothing has been stored yet that could
    // supply it.
    EXPECT_EQ(Manager().GetStatValue("I").type(), StatValueType::Int);
    EXPECT_EQ(IntOf("I"), 0);
    EXPECT_EQ(Manager().GetStatValue("F").type(), StatValueType::Float);
    EXPECT_FLOAT_EQ(Manager().GetStatValue("F").GetValue<float>(), 0.0F);
    EXPECT_EQ(Manager().GetStatValue("S").type(), StatValueType::String);
    // The zero of a text stat is no text at all, which differs from an empty string.
    EXPECT_EQ(Manager().GetStatValue("S").GetText(), std::nullopt);
}

struct RuleCase {
    std::string label;
    StatType type;
    StatValueType kind;
    // Each inner list is one event: {{5}, {3}} raises two events with one argument each, while
    // {{7, kReward}} raises one event with a value and a code.
    std::vector<GameEventArgs> events;
    std::string expectedText;
    int expectedCount = -1;  // the average count, when the case checks it
    // Left empty, the kept values are not compared.
    std::vector<float> expectedKept = {};
};

// Two values more than an AverageTop stat keeps, so the smallest two have to drop out.
std::vector<GameEventArgs> OneToTwelve() {
    std::vector<GameEventArgs> events;
    for (int i = 1; i <= 12; ++i) {
        events.push_back(GameEventArgs{i});
    }
    return events;
}

TEST_F(StatManagerTest, EachTypeCombinesIncomingValuesByItsRule) {
    // A reward is signed, so a spend is a negative one: 5 + 3 - 4 = 4. A total ignores the reset
    // code and adds the value, 5 + 2 = 7, whereas a current stat drops what it held and the value
    // sent with the reset. The average of 2, 3 and 7 is 12 / 3 = 4. Average top keeps the ten
    // largest of 1 to 12, so 3 to 12 remain and give 75 / 10 = 7.5.
    const RuleCase cases[] = {
        {"total sums", StatType::Total, StatValueType::Int, {{5}, {3}}, "8"},
        {"total takes a spend",
         StatType::Total,
         StatValueType::Int,
         {{5}, {3}, {-4, kReward}},
         "4"},
        {"total takes a reward", StatType::Total, StatValueType::Int, {{2}, {10, kReward}}, "12"},
        {"current ignores a reward", StatType::Current, StatValueType::Int, {{7, kReward}}, "0"},
        {"current resets", StatType::Current, StatValueType::Int, {{5}, {99, kReset}}, "Undefined"},
        {"current counts again after a reset",
         StatType::Current,
         StatValueType::Int,
         {{5}, {1, kReset}, {3}},
         "3"},
        {"a reset code means nothing to a total",
         StatType::Total,
         StatValueType::Int,
         {{5}, {2, kReset}},
         "7"},
        {"top keeps the largest", StatType::Top, StatValueType::Int, {{10}, {10}, {9}}, "10"},
        {"top takes a larger one", StatType::Top, StatValueType::Int, {{10}, {9}, {11}}, "11"},
        {"top takes a reward", StatType::Top, StatValueType::Int, {{10}, {20, kReward}}, "20"},
        {"average of floats", StatType::Average, StatValueType::Float, {{2.0F}, {4.0F}}, "3", 2},
        {"average of ints into a float stat",
         StatType::Average,
         StatValueType::Float,
         {{2}, {3}, {7}},
         "4",
         3},
        {"average ignores a reward",
         StatType::Average,
         StatValueType::Float,
         {{2.0F}, {100.0F, kReward}},
         "2",
         1},
        {"average of an int stat is left alone",
         StatType::Average,
         StatValueType::Int,
         {{5}, {6}},
         "0",
         1},
        {"average top of 1 to 12",
         StatType::AverageTop,
         StatValueType::Float,
         OneToTwelve(),
         "7.5",
         -1,
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"average top ignores a small value when full",
         StatType::AverageTop,
         StatValueType::Float,
         [] {
             // The thirteenth value, 1, is below the smallest one kept, 3, so neither the list nor
             // the average may move.
             auto e = OneToTwelve();
             e.push_back(GameEventArgs{1});
             return e;
         }(),
         "7.5",
         -1,
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"average top ignores a reward",
         StatType::AverageTop,
         StatValueType::Float,
         {{4}, {8, kReward}},
         "4",
         -1,
         {4}},
        {"a value of another kind leaves a total as it was",
         StatType::Total,
         StatValueType::Int,
         {{5}, {true}, {2.5F}, {"x"}},
         "5"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        Start(MakeData({{"S", "Feed", c.type, c.kind}}));
        for (const GameEventArgs& args : c.events) {
            Notify("Feed", args);
        }
        const Stat* stat = Manager().GetStatFromName("S");
        ASSERT_NE(stat, nullptr);
        // Goes through Shown because a reset leaves the value Undefined, which would otherwise
        // print like a zero.
        EXPECT_EQ(Shown(stat->GetStatValue()), c.expectedText);
        if (c.expectedCount >= 0) {
            EXPECT_EQ(stat->GetStatAVG().GetValue<std::int32_t>(), c.expectedCount);
        }
        if (!c.expectedKept.empty()) {
            std::vector<float> kept;
            // Compared in the order the stat holds them, so a change of that order fails the case
            // as well.
            for (const StatValue& v : stat->GetStatValues()) {
                kept.push_back(v.GetValue<float>());
            }
            EXPECT_EQ(kept, c.expectedKept);
        }
        // Stop comes first because it saves the stats; wiping before it would leave this case's
        // "S" for the next one to load.
        Stop();
        SaveManager::DeleteAll();
    }
}

TEST_F(StatManagerTest, ATopStatEndsUpHoldingAnInt) {
    Start(MakeData({{"T", "Feed", StatType::Top, StatValueType::Float}}));
    Notify("Feed", {12.7F});
    EXPECT_EQ(Manager().GetStatValue("T").type(), StatValueType::Int);
    // The stat is declared as Float, but its first event changes the kind to Int and cuts the
    // fraction: 12.7 becomes 12.
    EXPECT_EQ(IntOf("T"), 12);
}

TEST_F(StatManagerTest, AverageOfANonFloatStatWarns) {
    Start(MakeData({{"A", "Feed", StatType::Average, StatValueType::Int}}));
    engine::LogCapture capture;
    Notify("Feed", {5});
    EXPECT_EQ(
        capture.Count("Not handling average type that isn't float!", engine::LogLevel::Warning),
        1U);
}

TEST_F(StatManagerTest, EveryHandledEventIsRaisedAgainAsUpdate) {
    // The table gives no value kind below, and the results are read as ints.
    const struct {
        std::string label;
        GameEventArgs args;
        std::string error;  // empty: none expected
        int expected;
    } cases[] = {
        {"plain", {4}, "", 4},
        {"ignored reward", {7, kReward}, "", 0},
        {"reset", {3, kReset}, "", 0},
        {"no arguments", {}, "Event argument at index 0 missing. Value needed.", 0},
        {"null first argument",
         {nullptr, 3},
         "Event argument at index 0 is null. Value needed.",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Start(MakeData({{"Score", "OnScoreIncrease", StatType::Current}}));
        // The name is the stat's event with "Update" added.
        Listener update("OnScoreIncreaseUpdate");
        engine::LogCapture capture;
        Notify("OnScoreIncrease", c.args);
        ASSERT_EQ(update.heard.size(), 1U);
        // The arguments are passed on unchanged, code included, and even when the value was
        // ignored or refused with an error. Listeners for the update therefore cannot take it as
        // proof that the stat changed.
        EXPECT_EQ(update.heard.front(), c.args);
        // After a reset the value is Undefined, which reads as 0 here.
        EXPECT_EQ(IntOf("Score"), c.expected);
        if (!c.error.empty()) {
            EXPECT_EQ(capture.Count(c.error, engine::LogLevel::Error), 1U);
        }
        Stop();
        SaveManager::DeleteAll();
    }
}

TEST_F(StatManagerTest, RewardEventReachesTotalAndCurrentStatsThroughTheirOwnEvent) {
    Start(MakeData({{"TotalCurrency", "UpdateCurrency", StatType::Total},
                    {"TopScore", "UpdateScore", StatType::Top}}));
    Listener ownEvent("UpdateCurrency");
    // This event is named after the stat, "Reward" plus "TotalCurrency", and not after the event
    // the stat listens to. It is passed on as "UpdateCurrency", so a listener there hears the
    // reward once with the same arguments.
    Notify("RewardTotalCurrency", {25, kReward});
    EXPECT_EQ(IntOf("TotalCurrency"), 25);
    ASSERT_EQ(ownEvent.heard.size(), 1U);
    EXPECT_EQ(ownEvent.heard.front(), (GameEventArgs{25, kReward}));

    // A top stat gets no such event of its own. It would accept a reward sent through
    // "UpdateScore", as the rule table shows, but this name reaches nothing.
    Notify("RewardTopScore", {40, kReward});
    EXPECT_EQ(IntOf("TopScore"), 0);
}

TEST_F(StatManagerTest, SpendingChecksTheBalance) {
    // Spending the exact balance is allowed, 50 - 50 = 0, and so is a cost of 0. A cost of 50 from
    // 40 fails and raises the out-of-currency event once.
    const struct {
        int balance;
        int cost;
        bool spent;
        int after;
        std::size_t outOfCurrency;
    } cases[] = {
        {40, 50, false, 40, 1}, {50, 50, true, 0, 0},   {100, 30, true, 70, 0},
        {0, 0, true, 0, 0},     {10, -5, false, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.cost));
        Start(MakeData({{"TotalCurrency", "UpdateCurrency", StatType::Total}}));
        Listener outOfCurrency("OnOutOfCurrency");
        Notify("UpdateCurrency", {c.balance});
        Stat* currency = Manager().GetStatFromName("TotalCurrency");
        ASSERT_NE(currency, nullptr);
        // The plain comparison also says yes to a negative cost, since 10 >= -5.
        EXPECT_EQ(currency->CanSpendCurrency(c.cost), c.balance >= c.cost);
        // Stricter than the check above: a cost of -5 is refused, so spending cannot raise the
        // balance, and no out-of-currency event follows because the balance is not short.
        EXPECT_EQ(currency->TrySpendCurrency(c.cost), c.spent);
        EXPECT_EQ(IntOf("TotalCurrency"), c.after);
        EXPECT_EQ(outOfCurrency.heard.size(), c.outOfCurrency);
        if (c.outOfCurrency > 0) {
            EXPECT_TRUE(outOfCurrency.heard.front().IsEmpty());
        }
        Stop();
        SaveManager::DeleteAll();
    }
}

TEST_F(StatManagerTest, UnknownNamesAnswerZeroOrNone) {
    // Logging is switched on so that the missing line for "Nope" shows a quiet lookup, not a muted
    // manager.
    Start(MakeData({{"TotalRuns", "UpdateRuns", StatType::Total}}), true);
    engine::LogCapture capture;
    const StatValue missing = Manager().GetStatValue("Nope");
    EXPECT_EQ(missing.type(), StatValueType::Int);
    EXPECT_EQ(missing.GetValue<std::int32_t>(), 0);
    EXPECT_FALSE(capture.Contains("Nope"));
    // Unlike the value lookup, asking for the stat itself logs the unknown name and returns null,
    // so the result needs a check before use.
    EXPECT_EQ(Manager().GetStatFromName("Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("Could not find stat with name Nope!"));
}

TEST_F(StatManagerTest, LogLinesFollowTheSwitch) {
    for (bool logging : {false, true}) {
        // Has to begin before Start, which writes the "Added" and "Loaded" lines; the "Saving"
        // line comes from Stop.
        engine::LogCapture capture;
        Start(MakeData({{"TotalRuns", "UpdateRuns", StatType::Total}}), logging);
        EXPECT_EQ(capture.Contains("StatManager: Added stat TotalRuns"), logging);
        EXPECT_EQ(capture.Contains("Loaded stat TotalRuns with value 0"), logging);
        Stop();
        EXPECT_EQ(capture.Contains("Saving stat TotalRuns with value 0"), logging);
    }
}

TEST_F(StatManagerTest, ADuplicateNameIsIgnored) {
    engine::LogCapture capture;
    Start(MakeData(
              {{"Runs", "UpdateRuns", StatType::Total}, {"Runs", "UpdateOther", StatType::Total}}),
          true);
    EXPECT_TRUE(capture.Contains("Duplicate stat name Runs found!"));
    EXPECT_EQ(Manager().GetRegisteredStats().size(), 1U);
    // The second definition was dropped together with its event, so this reaches no stat. The
    // first definition still counts its own event below.
    Notify("UpdateOther", {5});
    EXPECT_EQ(IntOf("Runs"), 0);
    Notify("UpdateRuns", {2});
    EXPECT_EQ(IntOf("Runs"), 2);
}

TEST_F(StatManagerTest, NoAssetMeansNoStats) {
    engine::LogCapture capture;
    Start(nullptr, true);
    EXPECT_TRUE(capture.Contains("No StatsData assigned to StatManager!"));
    // The manager keeps working without stats, and a known name is answered like an unknown one.
    EXPECT_EQ(IntOf("TotalRuns"), 0);
}

TEST_F(StatManagerTest, AGoneManagerLeavesNoSubscription) {
    Start(MakeData({{"TotalRuns", "UpdateRuns", StatType::Total}}));
    Stop();
    // Raised while no manager exists. Both the stat's own event and its reward event must have
    // lost their subscriber.
    Notify("UpdateRuns", {1});
    Notify("RewardTotalRuns", {1, kReward});
    Start(MakeData({{"TotalRuns", "UpdateRuns", StatType::Total}}));
    Notify("UpdateRuns", {1});
    // Exactly 1: the two events sent in between left no trace in the saved value, and the last one
    // was counted once, not a second time through a subscription from the first manager.
    EXPECT_EQ(IntOf("TotalRuns"), 1);
}

}  // namespace
}  // namespace statstest
