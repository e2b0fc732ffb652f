#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "tests/support/DesignerFields.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

class DesignerValuesTest : public testsupport::EngineFixture {
  protected:
    // Loads the asset `file` of the fixture folder into a new C, and checks every field
    // against the file and against a C as the code makes it.
    template <typename C>
    void ExpectLoaded(std::string_view file,
                      std::span<const testsupport::DesignerField<C>> fields) {
        C& loaded = engine::CreateGameObject(std::string(file)).AddComponent<C>();
        loaded.LoadDesignerValues(file);
        const C defaults;
        testsupport::ExpectAssetReached(
            file, testsupport::ReadJsonFile(testsupport::FixturePath("assets") / file), loaded,
            &defaults, fields);
    }

    testsupport::ScopedDataFolder data;
};

TEST_F(DesignerValuesTest, ShippedJumpClearsOneLevelAndLandsOnIt) {
    Player& player = engine::CreateGameObject("Character").AddComponent<Player>();
    player.LoadDesignerValues("player.json");
    // The built-in default is 1.0, so 0.6 shows that the asset was really read.
    EXPECT_FLOAT_EQ(player.jumpTransitionTime, 0.6f);
    // Stops the test here on a wrong size, since entry 1 is read next.
    ASSERT_EQ(player.PerfectJumpSequences.size(), 2U);
    EXPECT_EQ(player.PerfectJumpSequences[1].JumpCount, 5);
    EXPECT_EQ(player.PerfectJumpSequences[1].Score, 3);
    // One level is 1 unit; the character's feet must rise above the next bar's top (1 unit up)
    // at the top of the jump and come down onto it after the rising half.
    EXPECT_GT(player.jumpDelta * player.jumpAnimationCurve.Evaluate(0.5f), 1.0f);
    // The curve takes the fraction of the jump done, from 0 to 1. By 0.8 the feet must be below
    // one unit again, so the landing falls between 0.5 and 0.8.
    EXPECT_LT(player.jumpDelta * player.jumpAnimationCurve.Evaluate(0.8f), 1.0f);
    EXPECT_NEAR(player.jumpAnimationCurve.Evaluate(1.0f), 0.0f, 1e-5f);
}

// The fixture assets give every field another value than the code's default, so a field the
// loader does not read keeps a value the check tells apart.
TEST_F(DesignerValuesTest, EveryValueOfTheRunsAssetsComesFromTheFile) {
    const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
    ExpectLoaded<GameManager>("run.json", testsupport::RunFields());
    ExpectLoaded<Player>("player.json", testsupport::PlayerFields());
    ExpectLoaded<CameraFollow>("camera.json", testsupport::CameraFields());
    ExpectLoaded<Level::ChunksManager>("spawner.json", testsupport::SpawnerFields());
}

TEST_F(DesignerValuesTest, BadOrMissingAssetKeepsDefaultsWithALogLine) {
    // The folder setting is shared by all loads, so it is kept and put back for tests that read
    // the shipped assets.
    const std::filesystem::path folder = engine::DesignerAsset::Folder();
    engine::DesignerAsset::SetFolder(data.Path());
    // Valid JSON with text where a number belongs, so it is the single value that is refused, not
    // the file.
    testsupport::WriteBytes(data.Path() / "bad.json", R"({"jumpTransitionTime": "slow"})");
    Player& player = engine::CreateGameObject("Character").AddComponent<Player>();
    {
        // Each load has its own capture, so a warning from one cannot count for the other.
        engine::LogCapture capture;
        player.LoadDesignerValues("bad.json");
        EXPECT_EQ(capture.Count("jumpTransitionTime", engine::LogLevel::Warning), 1U);
    }
    EXPECT_FLOAT_EQ(player.jumpTransitionTime, 1.0f);
    {
        engine::LogCapture capture;
        player.LoadDesignerValues("missing.json");
        EXPECT_EQ(capture.Count("missing.json", engine::LogLevel::Warning), 1U);
    }
    // Holds though neither load supplied a list: the default has one entry.
    ASSERT_EQ(player.PerfectJumpSequences.size(), 1U) << "at least one perfect stage";
    engine::DesignerAsset::SetFolder(folder);
}

// --- Values out of range -----------------------------------------------------------------
//
// The run's assets keep their defaults on a bad value: each mutation below must be logged
// once, naming the file and the field, and leave the field as an empty asset leaves it.

// Values no field of the run's assets may take: every number's range leaves out a million
// below 0 and 1e20, and neither a text nor a list is ever a number, a flag or a curve.
const std::array<nlohmann::json, 4> kNeverInRange = {-1e6, 1e20, "NaN", nlohmann::json::array({1})};

// A curve from 0 to 0 that flies off between its keys on a tangent of 1e6.
nlohmann::json SteepCurve() {
    return nlohmann::json::array(
        {{{"time", 0.0}, {"value", 0.0}, {"inTangent", 1e6}, {"outTangent", 1e6}},
         {{"time", 1.0}, {"value", 0.0}, {"inTangent", 0.0}, {"outTangent", 0.0}}});
}

// A curve whose middle key lies 1e30 up.
nlohmann::json HighCurve() {
    return nlohmann::json::array({{{"time", 0.0}, {"value", 0.0}},
                                  {{"time", 0.5}, {"value", 1e30}},
                                  {{"time", 1.0}, {"value", 0.0}}});
}

// One field spoiled in an otherwise empty asset.
struct Mutation {
    std::string_view file;
    std::string_view field;
    nlohmann::json value;
};

class DesignerRangeTest : public DesignerValuesTest {
  protected:
    // Loads `asset` as the file `file` into a new C and expects the lines logged on the way
    // to name `file` and `field` exactly once.
    template <typename C>
    C& LoadLogged(std::string_view file, const nlohmann::json& asset, std::string_view field) {
        testsupport::WriteBytes(data.Path() / file, asset.dump());
        C& loaded = engine::CreateGameObject(std::string(file)).AddComponent<C>();
        engine::LogCapture capture;
        loaded.LoadDesignerValues(file);
        std::size_t naming = 0;
        for (const engine::LogLine& line : capture.Lines()) {
            if (line.level == engine::LogLevel::Warning &&
                line.text.find(file) != std::string::npos &&
                line.text.find(field) != std::string::npos) {
                ++naming;
            }
        }
        EXPECT_EQ(naming, 1U) << "one line names the file and the field";
        return loaded;
    }

    // Expects every field of C loaded from `asset` to hold what an empty asset gives it.
    template <typename C>
    void ExpectDefaultsKept(std::string_view file, const nlohmann::json& asset,
                            std::string_view field,
                            std::span<const testsupport::DesignerField<C>> fields) {
        SCOPED_TRACE(std::string(file) + " " + asset.dump());
        testsupport::WriteBytes(data.Path() / "empty.json", "{}");
        C& empty = engine::CreateGameObject("empty").AddComponent<C>();
        empty.LoadDesignerValues("empty.json");
        const C& loaded = LoadLogged<C>(file, asset, field);
        for (const testsupport::DesignerField<C>& each : fields) {
            SCOPED_TRACE(std::string(each.name));
            if (each.curve) {
                EXPECT_TRUE(testsupport::detail::SameCurve(each.curve(loaded), each.curve(empty)));
            } else {
                EXPECT_TRUE(testsupport::detail::SameValue(each.value(loaded), each.value(empty)))
                    << "holds " << each.value(loaded).dump() << ", the default is "
                    << each.value(empty).dump();
            }
        }
    }

    template <typename C>
    void ExpectEveryFieldRefuses(std::string_view file,
                                 std::span<const testsupport::DesignerField<C>> fields) {
        for (const testsupport::DesignerField<C>& field : fields) {
            for (const nlohmann::json& value : kNeverInRange) {
                ExpectDefaultsKept<C>(file, {{std::string(field.name), value}}, field.name, fields);
            }
        }
    }

    void ExpectRefused(const Mutation& m) {
        const nlohmann::json asset = {{std::string(m.field), m.value}};
        if (m.file == "run.json") {
            ExpectDefaultsKept<GameManager>(m.file, asset, m.field, testsupport::RunFields());
        } else if (m.file == "player.json") {
            ExpectDefaultsKept<Player>(m.file, asset, m.field, testsupport::PlayerFields());
        } else {
            ExpectDefaultsKept<CameraFollow>(m.file, asset, m.field, testsupport::CameraFields());
        }
    }

    const std::filesystem::path shipped = engine::DesignerAsset::Folder();
    const testsupport::ScopedAssetFolder assets{data.Path()};
};

TEST_F(DesignerRangeTest, EveryFieldOfTheRunsAssetsRefusesValuesNoGameCanPlay) {
    ExpectEveryFieldRefuses<GameManager>("run.json", testsupport::RunFields());
    ExpectEveryFieldRefuses<Player>("player.json", testsupport::PlayerFields());
    ExpectEveryFieldRefuses<CameraFollow>("camera.json", testsupport::CameraFields());
}

// The values just outside what each field allows: a zero where the value divides or counts,
// a wait that never ends, an angle the view cannot take.
TEST_F(DesignerRangeTest, ValuesJustOutsideTheirFieldsRangeAreRefused) {
    const nlohmann::json noJumps = nlohmann::json::array({{{"JumpCount", 0}, {"Score", 1}}});
    const nlohmann::json negativeBonus = nlohmann::json::array({{{"JumpCount", 3}, {"Score", -1}}});
    const std::array mutations = {
        Mutation{"run.json", "resetTime", 1e20},
        Mutation{"run.json", "resetTime", -0.5},
        Mutation{"run.json", "reviveResetTime", 11.0},
        Mutation{"run.json", "levelCompleteTime", 1e6},
        Mutation{"run.json", "levelNumber", 0},
        Mutation{"run.json", "levelNumber", 1001},
        Mutation{"run.json", "endlessLevelNumber", 10000000000},
        Mutation{"run.json", "currencyRangeMin", 0},
        Mutation{"run.json", "PerfectJumpPrecision", 90.0},
        Mutation{"run.json", "slowTimeScale", 0},
        Mutation{"run.json", "slowTimeScale", 1.5},
        Mutation{"run.json", "fastTimeScale", 0.5},
        Mutation{"player.json", "jumpTransitionTime", 0},
        Mutation{"player.json", "jumpTransitionTime", 1e20},
        Mutation{"player.json", "jumpDelta", 0.5},
        Mutation{"player.json", "perfectJumpStreakToVibrate", 0},
        Mutation{"player.json", "PerfectJumpSequences", noJumps},
        Mutation{"player.json", "PerfectJumpSequences", negativeBonus},
        Mutation{"camera.json", "fieldOfView", 0},
        Mutation{"camera.json", "fieldOfView", -60.0},
        Mutation{"camera.json", "fieldOfView", 180.0},
        Mutation{"camera.json", "finalMoveOutTime", 1e6},
        Mutation{"camera.json", "finalMoveOutTime", 0},
        Mutation{"camera.json", "cameraMoveUpTime", 0},
        Mutation{"camera.json", "maxPlatformsForRotation", 0},
        Mutation{"camera.json", "maxXRotation", 90.0},
        // Curves whose keys are finite but whose path is not one the game can follow.
        Mutation{"player.json", "jumpAnimationCurve", SteepCurve()},
        Mutation{"player.json", "jumpAnimationCurve", HighCurve()},
        Mutation{"camera.json", "cameraMoveUpCurve", HighCurve()},
        Mutation{"camera.json", "finalMoveOutCurve", SteepCurve()},
    };
    for (const Mutation& m : mutations) {
        ExpectRefused(m);
    }
}

// Two fields that are each in range but together are not keep both defaults: half a pair
// could leave the minimum above the kept maximum.
TEST_F(DesignerRangeTest, AnUnorderedPairKeepsBothDefaults) {
    ExpectDefaultsKept<GameManager>("run.json", {{"currencyRangeMin", 9}, {"currencyRangeMax", 3}},
                                    "currencyRangeMin", testsupport::RunFields());
    ExpectDefaultsKept<CameraFollow>("camera.json", {{"fogStart", 80.0}, {"fogEnd", 20.0}},
                                     "fogStart", testsupport::CameraFields());
}

// The ranges take what the game ships and what the tests' own assets give: none of it logs.
TEST_F(DesignerRangeTest, TheShippedAndTheFixtureAssetsAreInRange) {
    for (const std::filesystem::path& folder : {shipped, testsupport::FixturePath("assets")}) {
        SCOPED_TRACE(folder.string());
        const testsupport::ScopedAssetFolder from(folder);
        engine::LogCapture capture;
        engine::CreateGameObject("run").AddComponent<GameManager>().LoadDesignerValues("run.json");
        engine::CreateGameObject("character")
            .AddComponent<Player>()
            .LoadDesignerValues("player.json");
        engine::CreateGameObject("camera").AddComponent<CameraFollow>().LoadDesignerValues(
            "camera.json");
        EXPECT_EQ(capture.Count("", engine::LogLevel::Warning), 0U);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
