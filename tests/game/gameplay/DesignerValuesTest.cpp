#include <filesystem>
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
    static nlohmann::json Fixture(std::string_view name) {
        return testsupport::ReadJsonFile(testsupport::FixturePath("assets") / name);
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
TEST_F(DesignerValuesTest, EveryRunValueComesFromTheAsset) {
    const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
    GameManager& manager = engine::CreateGameObject("Run").AddComponent<GameManager>();
    manager.LoadDesignerValues("run.json");
    const GameManager defaults;
    testsupport::ExpectAssetReached("run.json", Fixture("run.json"), manager, &defaults,
                                    testsupport::RunFields());
}

TEST_F(DesignerValuesTest, EveryPlayerValueComesFromTheAsset) {
    const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
    Player& player = engine::CreateGameObject("Character").AddComponent<Player>();
    player.LoadDesignerValues("player.json");
    const Player defaults;
    testsupport::ExpectAssetReached("player.json", Fixture("player.json"), player, &defaults,
                                    testsupport::PlayerFields());
}

TEST_F(DesignerValuesTest, EveryCameraValueComesFromTheAsset) {
    const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
    CameraFollow& camera = engine::CreateGameObject("Main Camera").AddComponent<CameraFollow>();
    camera.LoadDesignerValues("camera.json");
    const CameraFollow defaults;
    testsupport::ExpectAssetReached("camera.json", Fixture("camera.json"), camera, &defaults,
                                    testsupport::CameraFields());
}

TEST_F(DesignerValuesTest, EverySpawnerValueComesFromTheAsset) {
    const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
    auto& spawner = engine::CreateGameObject("Run").AddComponent<Level::ChunksManager>();
    spawner.LoadDesignerValues("spawner.json");
    const Level::ChunksManager defaults;
    testsupport::ExpectAssetReached("spawner.json", Fixture("spawner.json"), spawner, &defaults,
                                    testsupport::SpawnerFields());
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
