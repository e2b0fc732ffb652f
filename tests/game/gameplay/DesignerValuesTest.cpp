/*
 * Loads designer values from JSON assets into Player, GameManager and CameraFollow and checks the
 * results. Two tests read the shipped assets and pin the numbers the game's feel depends on, so a
 * retuned asset may need new figures here. The third points the asset folder at a temporary one
 * and shows that a failed load logs a warning and leaves the defaults.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

class DesignerValuesTest : public testsupport::EngineFixture {
  protected:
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

TEST_F(DesignerValuesTest, ShippedRunAndCameraValuesLoad) {
    GameManager& manager = engine::CreateGameObject("Run").AddComponent<GameManager>();
    manager.LoadDesignerValues("run.json");
    EXPECT_EQ(manager.levelNumber, 100);
    EXPECT_FLOAT_EQ(manager.PerfectJumpPrecision, 0.025f);
    CameraFollow& camera = engine::CreateGameObject("Main Camera").AddComponent<CameraFollow>();
    camera.LoadDesignerValues("camera.json");
    EXPECT_FLOAT_EQ(camera.maxXRotation, 10.0f);
    EXPECT_FLOAT_EQ(camera.finalMoveOutCurve.Evaluate(1.0f), 1.0f);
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

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
