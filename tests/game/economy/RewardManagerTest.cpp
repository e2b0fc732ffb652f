/*
 * Checks how the reward list is read from its asset. The shipped file must load without a log line
 * and match its own JSON, a bad entry is dropped without losing its neighbours, and a missing or
 * broken file gives an empty list. The tests enter at three points: Load for a real file,
 * FromAsset for JSON built in memory, and LoadOrEmpty where failure is expected.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/economy/RewardManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using nlohmann::json;

TEST(RewardManagerTest, TheShippedRewardsAllLoadAsTheyAreWritten) {
    engine::LogCapture log;
    const auto shipped = RewardManager::Load("economy/rewards.json");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    // Read a second time as plain JSON, so that the loaded rewards have something independent to
    // be compared with.
    const json file =
        testsupport::ReadJsonFile(engine::DesignerAsset::Folder() / "economy/rewards.json");
    // Bad entries are dropped on loading, so equal sizes mean that none of the shipped ones was.
    ASSERT_EQ(shipped->Rewards.size(), file["Rewards"].size());
    const Reward* ranged = shipped->GetReward("ChallengeCoinsRange");
    ASSERT_NE(ranged, nullptr);
    EXPECT_EQ(ranged->GetRewardType(), "Currency");
    EXPECT_FALSE(ranged->isFixed);
    // The range is compared with the file's own numbers, so rebalancing the rewards needs no
    // change here.
    for (const json& entry : file["Rewards"]) {
        if (entry["name"] == "ChallengeCoinsRange") {
            EXPECT_EQ(ranged->minValue, entry["minValue"].get<int>());
            EXPECT_EQ(ranged->maxValue, entry["maxValue"].get<int>());
            EXPECT_EQ(ranged->roundTo, entry["roundTo"].get<int>());
        }
    }
    const Reward* character = shipped->GetReward("ChallengeCharacter");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetRewardType(), "CharacterCategory");
}

json Rewards(json entries) {
    return json{{"Rewards", std::move(entries)}};
}

// A valid reward to build on; the cases reuse it both as the good neighbours and as the duplicate.
json Coins(const char* name) {
    return {{"name", name}, {"rewardType", "Currency"}, {"intValue", 25}};
}

// A reward the game could not give is left out, named by file and field; the rest stay.
struct BadRewardCase {
    const char* name;
    json entry;
    const char* logged;
};

TEST(RewardManagerTest, ARewardTheGameCouldNotGiveIsLeftOutAndTheOthersStay) {
    // Each case breaks one rule, and the log must name the field at fault. For the range from 50
    // to 10 that is 'maxValue', the end that lies below the other.
    const BadRewardCase cases[] = {
        {"an unknown kind", {{"name", "Bad"}, {"rewardType", "Gems"}}, "field 'rewardType'"},
        {"no kind", {{"name", "Bad"}}, "field 'rewardType'"},
        {"no name", {{"rewardType", "Currency"}}, "field 'name'"},
        {"a range upside down",
         {{"name", "Bad"},
          {"rewardType", "Currency"},
          {"isFixed", false},
          {"minValue", 50},
          {"maxValue", 10}},
         "field 'maxValue'"},
        {"a negative value",
         {{"name", "Bad"}, {"rewardType", "Currency"}, {"intValue", -10}},
         "field 'intValue'"},
        {"a second reward of one name", Coins("Good"), "a second reward called 'Good'"},
    };
    for (const BadRewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // The bad entry sits between two good ones, so "AlsoGood" is kept only if reading goes on
        // after the failure. The file name given here is just a label for the log, as no file is
        // read.
        const auto list = RewardManager::FromAsset(engine::DesignerAsset::FromJson(
            Rewards(json::array({Coins("Good"), c.entry, Coins("AlsoGood")})), "rewards.json"));
        ASSERT_EQ(list->Rewards.size(), 2U);
        EXPECT_EQ(list->Rewards[0].name, "Good");
        EXPECT_EQ(list->Rewards[0].intValue, 25) << "the first of a name stands";
        EXPECT_EQ(list->Rewards[1].name, "AlsoGood");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("rewards.json"));
    }
}

TEST(RewardManagerTest, AMissingOrBrokenFileGivesNoRewardsAndSaysWhy) {
    // The cast gives the null pointer the same type as the string beside it; without it the braced
    // list has no single element type.
    for (const char* contents : {static_cast<const char*>(nullptr), "{\"Rewards\": {"}) {
        SCOPED_TRACE(contents == nullptr ? "missing" : contents);
        testsupport::ScopedDataFolder folder;
        if (contents != nullptr) {
            std::ofstream(folder.Path() / "rewards.json") << contents;
        }
        const testsupport::ScopedAssetFolder assets(folder.Path());
        engine::LogCapture log;
        const auto list = RewardManager::LoadOrEmpty("rewards.json");
        EXPECT_TRUE(list->Rewards.empty());
        // Looking up a name in the empty list gives null, so callers must check the result before
        // using it.
        EXPECT_EQ(list->GetReward("ChallengeCoins"), nullptr);
        // One failure makes exactly one error line, for the missing file as well as for the JSON
        // that breaks off.
        EXPECT_EQ(log.Count("rewards.json", engine::LogLevel::Error), 1U);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
