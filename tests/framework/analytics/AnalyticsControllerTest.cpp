/*
 * Pins down which analytics events the game's reports turn into, as the exact JSON strings that
 * AnalyticsService::ReadBack returns. Most tests call an AnalyticsController directly, so a report
 * goes from the controller to the service and is read back from there. The last two go through
 * AnalyticsManager, which passes reports to whichever controller is set. Milestone progress also
 * lives in SaveManager, so the tests share three pieces of global state: the service, the saves
 * and the manager's controller. The fixture puts them back after each test, and the table tests
 * also take a new data folder for each case.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/analytics/AnalyticsController.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/saving/SaveManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Framework::Analytics {
namespace {

using analytics::AnalyticsService;
using Saving::SaveManager;

// The value stored under this key counts 5% steps already sent, not a percentage: 4 means that 20%
// has gone out. The tests both seed and read it, so it has to match the key the controller uses.
const std::string kMilestoneKey = "AnalyticsController_LastSendPercentage";

// Events are compared as whole strings, so field order and spacing matter here. The id goes in
// unescaped, so it must hold no quotes or backslashes.
std::string Design(const std::string& id) {
    return R"({"kind":"design","id":")" + id + R"("})";
}

// The amount is written as a bare number and the currency is fixed. Flow is "Source" for coins
// gained and "Sink" for coins spent, with the amount positive in both.
std::string Resource(const std::string& flow, int amount, const std::string& itemType,
                     const std::string& itemId) {
    return R"({"kind":"resource","flow":")" + flow + R"(","currency":"currency","amount":)" +
           std::to_string(amount) + R"(,"itemType":")" + itemType + R"(","itemId":")" + itemId +
           R"("})";
}

class AnalyticsControllerTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the scoped folder is already in place when the
    // saves are reset.
    AnalyticsControllerTest() { SaveManager::ResetForTests(); }
    // This body runs before `data` is destroyed, so the service is closed while its folder still
    // exists. Resetting the controller undoes what the facade tests set, which would otherwise
    // carry over into later tests in the same process.
    ~AnalyticsControllerTest() override {
        AnalyticsService::Close();
        SaveManager::ResetForTests();
        AnalyticsManager::ResetController();
    }

    testsupport::ScopedDataFolder data;
};

TEST_F(AnalyticsControllerTest, ProgressSendsOneMilestoneAtMostPerReportAndKeepsTheCount) {
    struct Case {
        const char* label;
        // Empty means that no count was ever saved, which differs from a saved 0.
        std::optional<int> stored;
        std::vector<int> reports;
        std::vector<std::string> sent;
        std::optional<int> storedAfter;
    };
    // The next milestone is (stored + 1) * 5. With 3 stored it is 20, so 20% sends and 19% does
    // not; with 20 stored it would be 105, which 100% can't reach. In the catch-up case the 3%
    // report sends nothing, the next four send 5 to 20, and the last 23% falls short of 25.
    const Case cases[] = {
        {"a fresh install at 4% sends nothing", std::nullopt, {4}, {}, std::nullopt},
        {"a fresh install at 5% sends 5", std::nullopt, {5}, {Design("Progress:5")}, 1},
        {"3 stored and 20% sends 20", 3, {20}, {Design("Progress:20")}, 4},
        {"3 stored and 19% sends nothing", 3, {19}, {}, 3},
        {"3% then 23% catches up one step a report",
         std::nullopt,
         {3, 23, 23, 23, 23, 23},
         {Design("Progress:5"), Design("Progress:10"), Design("Progress:15"),
          Design("Progress:20")},
         4},
        {"every milestone up to 100% sent already", 20, {100}, {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ScopedDataFolder fresh;
        // The reset comes after the new folder and before the seed, so a count from the previous
        // case can't be taken for this one's.
        SaveManager::ResetForTests();
        if (c.stored) {
            SaveManager::Save(*c.stored, kMilestoneKey);
        }
        AnalyticsController controller;
        for (const int percentage : c.reports) {
            controller.ProgressUpdated(percentage);
        }
        EXPECT_EQ(AnalyticsService::ReadBack(), c.sent);
        // A report below the first milestone must leave the key absent, not write a zero.
        EXPECT_EQ(SaveManager::Exists(kMilestoneKey), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(SaveManager::Load<int>(kMilestoneKey), *c.storedAfter);
        }
        AnalyticsService::Close();
    }
}

TEST_F(AnalyticsControllerTest, ANewSessionNeverSendsAMilestoneTwice) {
    // This controller is gone by the end of the statement, so `later` can learn that 5 was sent
    // only from the saved count. It then sends 10, and its second report sends nothing because 12
    // is below 15.
    AnalyticsController().ProgressUpdated(12);
    AnalyticsController later;
    later.ProgressUpdated(12);
    later.ProgressUpdated(12);
    EXPECT_EQ(AnalyticsService::ReadBack(),
              (std::vector<std::string>{Design("Progress:5"), Design("Progress:10")}));
}

TEST_F(AnalyticsControllerTest, EachOperationSendsItsEventOrNothing) {
    struct Case {
        const char* label;
        // A plain function pointer takes only lambdas without captures, so each case writes its
        // amounts out in full.
        void (*send)(AnalyticsController&);
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a run that picked up coins",
         [](AnalyticsController& a) { a.RunFinished(7); },
         {Resource("Source", 7, "pickup", "currencyPickup")}},
        {"a run that picked up none", [](AnalyticsController& a) { a.RunFinished(0); }, {}},
        {"a paid revive",
         [](AnalyticsController& a) { a.ReviveActivated(250); },
         {Resource("Sink", 250, "progression", "revive")}},
        {"a free revive", [](AnalyticsController& a) { a.ReviveActivated(0); }, {}},
        {"a negative revive price", [](AnalyticsController& a) { a.ReviveActivated(-5); }, {}},
        {"a currency reward",
         [](AnalyticsController& a) {
             a.RewardActivated({"Currency", "DailyGift"}, 35);
         },
         {Resource("Source", 35, "reward", "DailyGift")}},
        {"a character reward",
         [](AnalyticsController& a) {
             // The amount is above zero on purpose: the reward's kind, not an empty amount, is
             // what keeps this from being sent.
             a.RewardActivated({"Character", "Hero"}, 3);
         },
         {}},
        {"a character category reward",
         [](AnalyticsController& a) {
             a.RewardActivated({"CharacterCategory", "Pack"}, 1);
         },
         {}},
        {"a completed challenge",
         [](AnalyticsController& a) { a.ChallengeCompleted(12); },
         {Design("Challenges:Completed:12")}},
        {"a bought skip",
         [](AnalyticsController& a) { a.ChallengeSkipped(4, 150); },
         {Design("Challenges:Skipped:4"), Resource("Sink", 150, "progression", "challengeSkip")}},
        {"a free skip",
         [](AnalyticsController& a) { a.ChallengeSkipped(4, 0); },
         {Design("Challenges:Skipped:4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ScopedDataFolder fresh;
        AnalyticsController controller;
        c.send(controller);
        EXPECT_EQ(AnalyticsService::ReadBack(), c.sent);
        AnalyticsService::Close();
    }
}

TEST_F(AnalyticsControllerTest, ARunThatPickedUpNothingSaysSoInTheLog) {
    // The capture has to exist before the report, or the line would be logged unheard.
    engine::LogCapture capture;
    AnalyticsController().RunFinished(0);
    EXPECT_EQ(capture.Count("RunFinished earned: 0", engine::LogLevel::Info), 1U);
    EXPECT_TRUE(AnalyticsService::ReadBack().empty());
}

TEST_F(AnalyticsControllerTest, AnUnlockIsCountedNamedByCategoryAndChargedWhatItCost) {
    struct Case {
        const char* label;
        int amountSpend;
        bool inUnlockMachine;
        std::vector<std::string> sent;
    };
    // The category event carries the position in the category, with the space dropped from its
    // term: "Night Owls" at 3 gives "Characters:NightOwls:3". Unlock machine categories leave that
    // event out but still charge the price, and a price of 0 sends no Sink.
    const Case cases[] = {
        {"bought",
         500,
         false,
         {Design("Characters:Unlocked:6"), Design("Characters:NightOwls:3"),
          Resource("Sink", 500, "character", "Pip")}},
        {"granted by a reward or a statistic",
         0,
         false,
         {Design("Characters:Unlocked:6"), Design("Characters:NightOwls:3")}},
        {"drawn by the unlock machine",
         250,
         true,
         {Design("Characters:Unlocked:6"), Resource("Sink", 250, "character", "Pip")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ScopedDataFolder fresh;
        AnalyticsCharacter unlocked;
        unlocked.name = "Pip";
        unlocked.amountSpend = c.amountSpend;
        unlocked.categoryTerm = "Night Owls";
        unlocked.positionInCategory = 3;
        unlocked.unlockedCount = 6;
        unlocked.categoryInUnlockMachine = c.inUnlockMachine;
        AnalyticsController().CharacterUnlocked(unlocked);
        EXPECT_EQ(AnalyticsService::ReadBack(), c.sent);
        AnalyticsService::Close();
    }
}

// Hears every report the facade forwards.
struct RecordingController : IAnalyticsController {
    // Must point at a list before the first report, since the overrides use it unchecked.
    std::vector<std::string>* heard = nullptr;
    void ChallengeCompleted(int id) override {
        heard->push_back("completed " + std::to_string(id));
    }
    void ChallengeSkipped(int id, int a) override {
        heard->push_back("skipped " + std::to_string(id) + " " + std::to_string(a));
    }
    void CharacterUnlocked(const AnalyticsCharacter& c) override {
        heard->push_back("unlocked " + std::string(c.name));
    }
    void ProgressUpdated(int p) override { heard->push_back("progress " + std::to_string(p)); }
    void ReviveActivated(int a) override { heard->push_back("revive " + std::to_string(a)); }
    void RewardActivated(const AnalyticsReward& r, int a) override {
        heard->push_back("reward " + std::string(r.name) + " " + std::to_string(a));
    }
    void RunFinished(int a) override { heard->push_back("run " + std::to_string(a)); }
};

TEST_F(AnalyticsControllerTest, TheFacadeForwardsEveryReportToTheControllerSet) {
    std::vector<std::string> heard;
    RecordingController recording;
    recording.heard = &heard;
    AnalyticsManager::SetAnalyticController(recording);
    AnalyticsCharacter pip;
    pip.name = "Pip";
    AnalyticsManager::RunFinished(3);
    AnalyticsManager::ChallengeCompleted(1);
    AnalyticsManager::ChallengeSkipped(2, 30);
    AnalyticsManager::CharacterUnlocked(pip);
    AnalyticsManager::ProgressUpdated(40);
    AnalyticsManager::ReviveActivated(9);
    EXPECT_TRUE(AnalyticsManager::RewardActivated({"Currency", "Gift"}, 5));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"run 3", "completed 1", "skipped 2 30", "unlocked Pip",
                                        "progress 40", "revive 9", "reward Gift 5"}));
    // Only the default controller writes to the service, so a replacement leaves it empty.
    EXPECT_TRUE(AnalyticsService::ReadBack().empty()) << "the service is the default's alone";
}

TEST_F(AnalyticsControllerTest, WithoutAControllerReportsAreDroppedAndARewardSaysSo) {
    AnalyticsManager::SetAnalyticController(nullptr);
    AnalyticsManager::RunFinished(3);
    EXPECT_FALSE(AnalyticsManager::RewardActivated({"Currency", "Gift"}, 5));
    AnalyticsManager::ResetController();
    AnalyticsManager::RunFinished(3);
    // One event, not two: the run reported while no controller was set is lost, not held back
    // until the default returns.
    EXPECT_EQ(AnalyticsService::ReadBack(),
              std::vector<std::string>{Resource("Source", 3, "pickup", "currencyPickup")});
}

}  // namespace
}  // namespace Kestrow::Framework::Analytics
