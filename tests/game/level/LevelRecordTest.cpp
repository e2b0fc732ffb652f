/*
 * Checks a level's record in both directions: timings and object names are gathered into a Level,
 * a serializer turns it into JSON, and reading that JSON gives the Level back or throws. The first
 * two tests stay in memory, while the round trip goes through the save slot "Levels". The last
 * test fills or empties that same slot and then lets a run controller start, so the slot must be
 * ready before the controller's first frame. Floats are compared exactly, so the save format has
 * to keep each value to the bit.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/gameplay/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelRecordSerializer.h"
#include "game/level/PlatformValuesRecordSerializer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Kestrow::Pelloran::Level::Level;
using Kestrow::Pelloran::Level::LevelRecordSerializer;
using Kestrow::Pelloran::Level::PlatformValues;
using Kestrow::Pelloran::Level::PlatformValuesRecordSerializer;

// The distance is fixed at 180 and the first value is derived from it: a speed of 90 gives 180 /
// 90 = 2, and 240 gives 0.75. The speed must not be zero.
PlatformValues Timing(float speed, float direction, float delay, float delayAfterStart) {
    return PlatformValues{180.0f / speed, 180.0f, speed, direction, delay, delayAfterStart};
}

class LevelRecordTest : public testsupport::EngineFixture {
  protected:
    // GoogleTest builds a new fixture object for each test, so this member lives exactly as long
    // as one test does.
    testsupport::ScopedDataFolder data;
};

TEST_F(LevelRecordTest, ALevelNamesEachTimingAfterThePlatformAtItsPosition) {
    engine::GameObject& first = engine::CreateGameObject("Bar");
    engine::GameObject& second = engine::CreateGameObject("Fireball");
    // There is one timing more than there are objects: index 0 pairs with Bar, index 1 with
    // Fireball, and index 2 has no partner, yet the order must still reach length 3.
    const std::vector<PlatformValues> timings{Timing(90, 1, 1, 0), Timing(180, -1, 0.5f, 1),
                                              Timing(45, 1, 0, 2)};
    const Level level(timings, {engine::Ref<engine::GameObject>(&first),
                                engine::Ref<engine::GameObject>(&second)});
    EXPECT_EQ(level.order, (std::vector<std::string>{"Bar", "Fireball", ""}))
        << "a timing without a platform gets no name";
    ASSERT_EQ(level.platformValues.size(), 3u);
    EXPECT_EQ(level.platformValues[1].Speed, 180.0f);
}

TEST_F(LevelRecordTest, TheRecordHoldsTheOrderThenTheTimingsAsSixFloats) {
    Level level;
    level.order = {"Bar"};
    // Six different values, so two fields written in the wrong order would show.
    level.platformValues = {PlatformValues{1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(LevelRecordSerializer::Write(level), nlohmann::json::parse(R"({"Order": ["Bar"],
                                        "PlatformValues": [[1.0, 2.0, 3.0, 4.0, 5.0, 6.0]]})"));
}

// The level list round trip: every name and field comes back but the swing time, which a
// loaded record never has.
TEST_F(LevelRecordTest, SavedLevelsComeBackWithoutTheirSwingTimes) {
    // Covers the level whose two lists are both empty.
    Level empty;
    Level one;
    one.order = {"Bar1"};
    one.platformValues = {Timing(90, 1, 1.5f, 0)};
    Level three;
    three.order = {"A", "B", "C"};
    // 0.8 has no exact binary form and -0.75 is a negative delay; both must survive the save.
    three.platformValues = {Timing(120, -1, 0.8f, 0), Timing(60, 1, 1, 0.25f),
                            Timing(240, -1, 0, -0.75f)};
    const std::vector<Level> written{empty, one, three};
    ASSERT_TRUE(savefile::SaveFile::Save("Levels", written));

    const std::optional<std::vector<Level>> read =
        savefile::SaveFile::Load<std::vector<Level>>("Levels");
    ASSERT_TRUE(read.has_value());
    // Stops here on a wrong count, because the loop indexes both lists with the same number.
    ASSERT_EQ(read->size(), written.size());
    for (std::size_t l = 0; l < written.size(); ++l) {
        SCOPED_TRACE(l);
        const Level& in = written[l];
        const Level& out = (*read)[l];
        EXPECT_EQ(out.order, in.order);
        ASSERT_EQ(out.platformValues.size(), in.platformValues.size());
        for (std::size_t i = 0; i < in.platformValues.size(); ++i) {
            const PlatformValues& a = in.platformValues[i];
            const PlatformValues& b = out.platformValues[i];
            // Proves that the input was not zero already, or the next check would show nothing:
            // the level with speed 90 goes in with 2 and comes back with 0.
            EXPECT_NE(a.TimeToTravel, 0.0f);
            EXPECT_EQ(b.TimeToTravel, 0.0f) << "whatever was written";
            EXPECT_EQ(b.Distance, a.Distance);
            EXPECT_EQ(b.Speed, a.Speed);
            EXPECT_EQ(b.Direction, a.Direction);
            EXPECT_EQ(b.Delay, a.Delay);
            EXPECT_EQ(b.DelayAfterLevelStart, a.DelayAfterLevelStart);
        }
    }
}

TEST_F(LevelRecordTest, ARecordThatCannotBeReadIsRefused) {
    struct Case {
        const char* name;
        const char* json;
    };
    // Each text breaks one thing and leaves the rest readable. Keep them valid JSON: a parse error
    // thrown while the argument is built shares the expected base class and would count as a
    // refusal.
    const std::vector<Case> cases{
        {"no order", R"({"PlatformValues": []})"},
        {"no timings", R"({"Order": []})"},
        {"order not texts", R"({"Order": [1], "PlatformValues": []})"},
        {"timings not a list", R"({"Order": [], "PlatformValues": 5})"},
        {"five floats", R"({"Order": ["A"], "PlatformValues": [[1, 2, 3, 4, 5]]})"},
        {"a float as text", R"({"Order": ["A"], "PlatformValues": [[1, 2, "3", 4, 5, 6]]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(LevelRecordSerializer::Read(nlohmann::json::parse(c.json)),
                     nlohmann::json::exception);
    }
    EXPECT_THROW(PlatformValuesRecordSerializer::Read(nlohmann::json::parse("[1, 2]")),
                 nlohmann::json::exception);
}

// The run controller reads the level list when it starts, if there is one.
TEST_F(LevelRecordTest, TheRunControllerLoadsTheLevelListAtStart) {
    struct Case {
        const char* name;
        std::optional<std::vector<Level>> stored;
        std::size_t loaded;
    };
    Level one;
    one.order = {"Bar"};
    one.platformValues = {Timing(90, 1, 1, 0)};
    const std::vector<Case> cases{{"none stored", std::nullopt, 0},
                                  {"two stored", std::vector<Level>{one, one}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot outlasts one pass of the loop, so each case clears it before storing its own
        // list.
        savefile::SaveFile::Delete("Levels");
        if (c.stored) {
            ASSERT_TRUE(savefile::SaveFile::Save("Levels", *c.stored));
        }
        engine::GameObject& run = engine::CreateGameObject("GameManager");
        auto& manager = run.AddComponent<Kestrow::Pelloran::Gameplay::GameManager>();
        Frame();
        ASSERT_EQ(manager.levels.size(), c.loaded);
        // Index 1 is used below, so a case that loads anything must load at least two levels.
        if (c.loaded > 0) {
            EXPECT_EQ(manager.levels[1].order, one.order);
            EXPECT_EQ(manager.levels[1].platformValues[0].TimeToTravel, 0.0f);
        }
        // Removes this controller and runs a frame, so that the next case works with its own.
        engine::Destroy(run);
        Frame();
    }
}

}  // namespace
