/*
 * Checks how a Reward picks its value, shows it as text and grants it. The value and text tests
 * call those functions directly, while the grant tests run on a fixture where StartStats opens a
 * balance and TotalCurrency reads it back. Streams are built from one seed, so draws repeat and a
 * second stream can replay the first. The RewardActivated and Unlock hooks are static, so a test
 * that needs one assigns it before it calls GrantReward.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/economy/CharacterCategoryRewardType.h"
#include "game/economy/CharacterRewardType.h"
#include "game/economy/Reward.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/RandomStream.h"
#include "tests/game/economy/EconomyFixture.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using economytest::Listener;
using Framework::Events::GameEventArgs;
// Expected beside the value in the arguments of an announced currency reward.
constexpr int kRewardCode = Framework::Events::EventMarkers::RewardCode;

// Enough draws that every value of a range of ten shows up (the seed makes it certain).
constexpr int kDraws = 2000;
constexpr int kSeed = 7;

// Leaves out its end just as the draw leaves out max: Steps(10, 50, 5) stops at 45. The step must
// be above zero, or v would never climb to the end.
std::set<int> Steps(int from, int below, int step) {
    std::set<int> values;
    for (int v = from; v < below; v += step) {
        values.insert(v);
    }
    return values;
}

struct RandomCase {
    std::string label;
    int min;
    int max;
    // Zero means no step, and a negative step works as its size but logs an error.
    int roundTo;
    std::set<int> drawn;  // exactly the values that come out
    bool logsError = false;
};

// The rows fit this reading: both ends are divided by the step, min plus a half and max minus a
// half are rounded, and the multiples from the first up to but not including the second can come
// out. For 10, 50 and 5 that is 2.5 to 2 and 9.5 to 10, so 10 to 45. For 21, 24 and 5 it is 5 and
// 4, which leaves nothing, so min is the answer.
TEST(RewardRandomValueTest, DrawsExactlyTheValuesOfTheRangeAndStep) {
    const std::vector<RandomCase> cases = {
        {"10 to 50 in fives never reaches 50", 10, 50, 5, Steps(10, 50, 5)},
        {"no step: any integer below max", 10, 20, 0, Steps(10, 20, 1)},
        {"no step, min = max", 20, 20, 0, {20}},
        {"no step, max below min answers min", 20, 10, 0, {20}},
        {"min = max on an even multiple", 20, 20, 5, {20}},
        {"min = max on an odd multiple stays min, not the next step", 25, 25, 5, {25}},
        {"a range holding no multiple answers min", 21, 24, 5, {21}},
        {"a step that does not divide min starts at the next multiple", 12, 50, 5,
         Steps(15, 50, 5)},
        {"a step that does not divide max stops below it", 10, 48, 5, Steps(10, 45, 5)},
        // Halves round to even: 15 / 5 + 0.5 = 3.5 goes to 4, so 15 itself is never drawn;
        // 55 / 5 - 0.5 = 10.5 goes to 10, so neither is 50.
        {"an odd multiple as min is skipped", 15, 50, 5, Steps(20, 50, 5)},
        {"max on an odd multiple loses the step below it", 10, 55, 5, Steps(10, 50, 5)},
        {"step 1 drops the top two", 0, 3, 1, {0, 1}},
        {"below zero", -20, -10, 5, {-20, -15}},
        {"a negative step is read as its size", 10, 50, -5, Steps(10, 50, 5), true},
    };
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new stream and a new capture for each row keep its draws and its errors apart from
        // those of the rows before.
        engine::RandomStream stream(kSeed);
        engine::LogCapture capture;
        std::set<int> drawn;
        for (int i = 0; i < kDraws; ++i) {
            drawn.insert(Reward::RandomRewardValue(c.min, c.max, c.roundTo, stream));
        }
        EXPECT_EQ(drawn, c.drawn);
        // Compared both ways, so an error on a row that expects none fails as well. The number of
        // errors is left open, since the call is repeated kDraws times.
        EXPECT_EQ(capture.Count("negative", engine::LogLevel::Error) > 0, c.logsError);
    }
}

// The range 100 to 200 lies clear of the fixed 25, so a value taken from it could not pass by
// chance.
TEST(RewardRandomValueTest, FixedRewardsNeverDraw) {
    Reward reward;
    reward.isFixed = true;
    reward.intValue = 25;
    reward.minValue = 100;
    reward.maxValue = 200;
    engine::RandomStream stream(kSeed);
    const auto before = stream.state().words;
    EXPECT_EQ(reward.GetValue(stream), 25);
    // The value alone would not reveal a draw whose result was dropped, yet such a draw would
    // shift what later users of the stream get.
    EXPECT_EQ(stream.state().words, before);
}

// The name is the same for each reward made here, and the unlock and analytics expectations spell
// it out as "test".
Reward Make(std::string kind, bool isFixed, int intValue, int min = 0, int max = 0,
            int roundTo = 0) {
    Reward reward;
    reward.rewardType.rewardType = std::move(kind);
    reward.name = "test";
    reward.isFixed = isFixed;
    reward.intValue = intValue;
    reward.minValue = min;
    reward.maxValue = max;
    reward.roundTo = roundTo;
    return reward;
}

// The text is not the exact range of the draw. Both ends are rounded down to the step, so 12 to 48
// in fives reads 10-45, though a draw from 12 starts at 15 and one below 48 stops at 40.
TEST(RewardValueStringTest, ShowsWhatEachKindShows) {
    const struct {
        std::string label;
        Reward reward;
        std::string shown;
    } cases[] = {
        {"fixed currency", Make("Currency", true, 25), "25"},
        {"a range in fives shows its ends", Make("Currency", false, 0, 10, 50, 5), "10-50"},
        {"the ends come down to the step", Make("Currency", false, 0, 12, 48, 5), "10-45"},
        {"no step shows the ends as they are", Make("Currency", false, 0, 10, 20, 0), "10-20"},
        {"a negative step is read as its size", Make("Currency", false, 0, 12, 48, -5), "10-45"},
        {"a character shows nothing", Make("Character", true, 3), ""},
        {"a category without its list of names shows its index",
         Make("CharacterCategory", false, 2, 1, 4), "2"},
        {"an unknown kind shows its number, never a range", Make("Nope", false, 7, 10, 20), "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.reward.GetValueString(), c.shown);
    }
}

// The index counts from zero, so 1 picks the second entry and 3 is the first index past a list of
// three.
TEST(RewardValueStringTest, AnEnumeratedKindShowsTheEntryItCached) {
    Reward reward = Make("CharacterCategory", true, 1);
    reward.rewardType.enumString = {"Classic", "Animals", "Robots"};
    EXPECT_EQ(reward.GetValueString(), "Animals");
    reward.intValue = 3;
    EXPECT_EQ(reward.GetValueString(), "3") << "an index past the list shows as a number";
}

// Hours appear only when there are some, and minutes are padded only behind them: 3725 is 3600 + 2
// * 60 + 5, so 1:02:05. Whole days are dropped, and a negative time reads as zero.
TEST(RewardValueStringTest, TimesReadAsTheClockDoes) {
    const struct {
        int seconds;
        std::string shown;
    } cases[] = {
        {0, "0:00"},       {59, "0:59"},         {75, "1:15"}, {3600, "1:00:00"},
        {3725, "1:02:05"}, {86400 + 75, "1:15"}, {-5, "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Reward::TimeString(c.seconds), c.shown);
    }
}

class RewardGrantTest : public economytest::EconomyFixture {};

// One number has to reach the event, the balance, the analytics hook and the caller. A second draw
// inside the grant could make them differ for the ranged reward.
TEST_F(RewardGrantTest, ACurrencyRewardIsAnnouncedAndGrowsTheBalanceByTheSameValue) {
    const struct {
        std::string label;
        Reward reward;
    } cases[] = {
        {"fixed 30", Make("Currency", true, 30)},
        {"10 to 50 in fives", Make("Currency", false, 0, 10, 50, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StartStats(100);
        Listener announced("RewardTotalCurrency");
        std::vector<int> reported;
        // The hook captures this round's locals, so each round assigns a new one before it grants.
        // Its answer tells whether the report succeeded, and false would be logged as an error.
        Reward::RewardActivated = [&](const Reward& r, int value) {
            // Addresses are compared, so the hook must be handed the granted reward itself and not
            // a copy.
            EXPECT_EQ(&r, &c.reward);
            reported.push_back(value);
            return true;
        };
        engine::RandomStream stream(kSeed);
        const int value = c.reward.GrantReward(stream);

        // The ranged value hangs on the seed, so it is held to the step and the half-open range
        // instead of to one number.
        if (c.reward.isFixed) {
            EXPECT_EQ(value, 30);
        } else {
            EXPECT_EQ(value % 5, 0);
            EXPECT_GE(value, 10);
            EXPECT_LT(value, 50);
        }
        // Stops the test here when nothing was heard, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(announced.heard.size(), 1U);
        EXPECT_EQ(announced.heard.front(), (GameEventArgs{value, kRewardCode}));
        EXPECT_EQ(TotalCurrency(), 100 + value);
        EXPECT_EQ(reported, std::vector<int>{value}) << "analytics hear the value granted";
        // LastReward points at the caller's reward and does not copy it, so it is only good for as
        // long as that reward lives.
        EXPECT_EQ(Reward::LastReward, &c.reward);
        StopStats();
    }
}

TEST_F(RewardGrantTest, ARangedRewardDrawsOnceForEachGrant) {
    StartStats();
    // Two grants of a wide range from one stream: each draws once, so the balance is the
    // sum of the two answers whatever they are.
    const Reward reward = Make("Currency", false, 0, 0, 1000, 0);
    engine::RandomStream stream(kSeed);
    // Starts in the same state as the other stream. If a grant drew more than once, the second
    // replayed value would come from a different place in the sequence.
    engine::RandomStream replay(kSeed);
    const int first = reward.GrantReward(stream);
    const int second = reward.GrantReward(stream);
    EXPECT_EQ(first, reward.GetValue(replay));
    EXPECT_EQ(second, reward.GetValue(replay));
    EXPECT_EQ(TotalCurrency(), first + second);
}

TEST_F(RewardGrantTest, AFailedAnalyticsReportIsLoggedAndTheGrantStands) {
    StartStats();
    Reward::RewardActivated = [](const Reward&, int) { return false; };
    engine::LogCapture capture;
    const Reward reward = Make("Currency", true, 5);
    reward.GrantReward();
    EXPECT_EQ(
        capture.Count("Error in AnalyticsManager! (RewardActivated)", engine::LogLevel::Error), 1U);
    // The failed report takes nothing back: the five are still credited.
    EXPECT_EQ(TotalCurrency(), 5);
}

// No Unlock hook is assigned in this test, so both kinds return their value and are announced but
// leave only a warning.
TEST_F(RewardGrantTest, CharacterKindsSayTheyGaveNothingUntilTheCharactersUnlock) {
    for (const std::string kind : {"Character", "CharacterCategory"}) {
        SCOPED_TRACE(kind);
        StartStats(10);
        // The event's name ends in the kind's name, so each kind has an event of its own.
        Listener announced("RewardTotal" + kind);
        engine::LogCapture capture;
        Reward reward = Make(kind, true, 2);
        // The list is filled to show that the grant still answers with intValue.
        reward.intListValue = {4, 5};
        EXPECT_EQ(reward.GrantReward(), 2);
        EXPECT_EQ(announced.heard.size(), 1U);
        EXPECT_EQ(capture.Count("grants nothing", engine::LogLevel::Warning), 1U);
        EXPECT_EQ(TotalCurrency(), 10) << "a character is not currency";
        StopStats();
    }
}

// The hooks run inside GrantReward, so the order of the lines is the order of the grants. No stats
// are started here, as neither grant needs a balance.
TEST_F(RewardGrantTest, CharacterKindsHandTheGrantToTheCharactersOnceTheyAreThere) {
    std::vector<std::string> unlocked;
    CharacterRewardType::Unlock = [&](const Reward& r, int value) {
        unlocked.push_back("Character " + r.name + " " + std::to_string(value));
    };
    CharacterCategoryRewardType::Unlock = [&](const Reward& r, int value) {
        unlocked.push_back("Category " + r.name + " " + std::to_string(value));
    };
    engine::LogCapture capture;
    // The reward is a temporary that ends with this statement, so the hook copies what it needs
    // into a string.
    Make("Character", true, 4).GrantReward();
    Make("CharacterCategory", true, 1).GrantReward();
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Character test 4", "Category test 1"}));
    EXPECT_EQ(capture.Count("grants nothing", engine::LogLevel::Warning), 0U);
}

// The event's name is built from the unknown kind too, and the value is returned although the
// balance stays at 10.
TEST_F(RewardGrantTest, AnUnknownKindIsAnnouncedButGrantsNothingOfItsOwn) {
    StartStats(10);
    Listener announced("RewardTotalNope");
    const Reward reward = Make("Nope", true, 3);
    EXPECT_EQ(reward.GrantReward(), 3);
    EXPECT_EQ(announced.heard.size(), 1U);
    EXPECT_EQ(TotalCurrency(), 10);
}

TEST_F(RewardGrantTest, AGrantIsReportedToAnalyticsWithTheValueItGave) {
    struct Case {
        const char* label;
        Reward reward;
        bool reported;
    };
    const Case cases[] = {
        {"a ranged currency reward", Make("Currency", false, 0, 10, 50, 5), true},
        {"a fixed currency reward", Make("Currency", true, 30), true},
        {"a character", Make("Character", true, 2), false},
        {"a character category", Make("CharacterCategory", true, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartStats();
        engine::RandomStream stream(kSeed);
        const int value = c.reward.GrantReward(stream);
        std::vector<std::string> expected;
        // For the character kinds the list stays empty, so the check below demands that nothing at
        // all was written.
        if (c.reported) {
            // Compared as text, so the order of the keys counts as well as their values.
            expected.push_back(
                R"({"kind":"resource","flow":"Source","currency":"currency","amount":)" +
                std::to_string(value) + R"(,"itemType":"reward","itemId":"test"})");
        }
        EXPECT_EQ(analytics::AnalyticsService::ReadBack(), expected);
        // Clears the file so the next case reads back only its own lines. remove returns false
        // without throwing when there is no file, which suits the cases that report nothing.
        std::filesystem::remove(analytics::AnalyticsService::FilePath());
        analytics::AnalyticsService::Close();
        StopStats();
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
