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
    EXPECT_FLOAT_EQ(player.jumpTransitionTime, 0.6f);
    ASSERT_EQ(player.PerfectJumpSequences.size(), 2U);
    EXPECT_EQ(player.PerfectJumpSequences[1].JumpCount, 5);
    EXPECT_EQ(player.PerfectJumpSequences[1].Score, 3);
    // One level is 1 unit; the character's feet must rise above the next bar's top (1 unit up)
    // at the top of the jump and come down onto it after the rising half.
    EXPECT_GT(player.jumpDelta * player.jumpAnimationCurve.Evaluate(0.5f), 1.0f);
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
    const std::filesystem::path folder = engine::DesignerAsset::Folder();
    engine::DesignerAsset::SetFolder(data.Path());
    testsupport::WriteBytes(data.Path() / "bad.json", R"({"jumpTransitionTime": "slow"})");
    Player& player = engine::CreateGameObject("Character").AddComponent<Player>();
    {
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
    ASSERT_EQ(player.PerfectJumpSequences.size(), 1U) << "at least one perfect stage";
    engine::DesignerAsset::SetFolder(folder);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
