#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/time/Time.h"
#include "scenes/GameScene.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/DesignerFields.h"
#include "tests/support/ScopedAssetFolder.h"

namespace Kestrow::Pelloran::Integration {
namespace {

// The game scene built from the fixture assets: every value in them differs from the code's
// default, so a value the scene forgets to hand its component (a loader not called, a file
// not read) shows up in the component.
class SceneDesignerValuesTest : public GameSceneFixture {
  protected:
    static nlohmann::json Fixture(std::string_view name) {
        return testsupport::ReadJsonFile(testsupport::FixturePath("assets") / name);
    }

    // The shipped assets with the fixture's files laid over them: the scene reads more files
    // than the fixture holds (themes, statistics, texts).
    std::filesystem::path FixtureAssets() const {
        namespace fs = std::filesystem;
        const fs::path folder = data.Path() / "designer-assets";
        fs::copy(engine::DesignerAsset::Folder(), folder, fs::copy_options::recursive);
        for (const fs::directory_entry& file :
             fs::directory_iterator(testsupport::FixturePath("assets"))) {
            fs::copy_file(file.path(), folder / file.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
        return folder;
    }
};

TEST_F(SceneDesignerValuesTest, EveryComponentOfTheSceneTakesItsValuesFromTheAssets) {
    const testsupport::ScopedAssetFolder assets(FixtureAssets());
    ASSERT_TRUE(engine().LoadScene(Scenes::GameScene::kName));
    // Read before the first frame: the run controller's start puts endlessLevelNumber in place
    // of levelNumber.
    testsupport::ExpectAssetReached("run.json", Fixture("run.json"), manager(), nullptr,
                                    testsupport::RunFields());
    testsupport::ExpectAssetReached("player.json", Fixture("player.json"), player(), nullptr,
                                    testsupport::PlayerFields());
    ASSERT_TRUE(Gameplay::CameraFollow::instance);
    testsupport::ExpectAssetReached("camera.json", Fixture("camera.json"),
                                    *Gameplay::CameraFollow::instance, nullptr,
                                    testsupport::CameraFields());
    testsupport::ExpectAssetReached("spawner.json", Fixture("spawner.json"), chunks(), nullptr,
                                    testsupport::SpawnerFields());
    ASSERT_TRUE(Level::LevelManager::instance);
    ASSERT_NE(Level::LevelManager::instance->levelSettings, nullptr);
    testsupport::ExpectAssetReached(
        "levels.json", Fixture("levels.json"), *Level::LevelManager::instance->levelSettings,
        nullptr, testsupport::LevelClockFields(), {"fireball", "LevelCategories"});

    Frame();
    StartRun();
    ASSERT_TRUE(manager().gameStarted);
    EXPECT_FLOAT_EQ(player().perfectLenience,
                    Fixture("run.json")["PerfectJumpPrecision"].get<float>())
        << "the run start hands the player the run controller's precision";
}

TEST_F(SceneDesignerValuesTest, ASlowedLevelRunsOnTheClockOfTheLevelAsset) {
    const testsupport::ScopedAssetFolder assets(FixtureAssets());
    ASSERT_TRUE(engine().LoadScene(Scenes::GameScene::kName));
    Frame();
    ASSERT_TRUE(Level::LevelManager::instance);
    const std::shared_ptr<const Level::LevelSettings> settings =
        Level::LevelManager::instance->levelSettings;
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->LevelCategories.empty());
    const Level::LevelCategory& slowed = settings->LevelCategories[0];
    ASSERT_EQ(slowed.Mode, Gameplay::GameMode::SlowMotion);
    manager().GameStartLevel(slowed, slowed.Levels.at(0));
    Frame();
    // Not the run controller's own fallback, which run.json sets to another value.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(),
                    Fixture("levels.json")["slowTimeScale"].get<float>());
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
