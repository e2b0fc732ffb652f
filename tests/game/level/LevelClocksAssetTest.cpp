#include <gtest/gtest.h>

#include "game/level/LevelSettings.h"
#include "tests/support/DesignerFields.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedAssetFolder.h"

namespace Kestrow::Pelloran::Level {
namespace {

class LevelClocksAssetTest : public testsupport::EngineFixture {};

// The clocks of the slowed and hurried modes have defaults in the code that equal the shipped
// asset's, so only a fixture with other values shows that the loader reads them.
TEST_F(LevelClocksAssetTest, TheSlowedAndHurriedClocksComeFromTheAsset) {
    const testsupport::ScopedAssetFolder fixtures(testsupport::FixturePath("assets"));
    const std::shared_ptr<const LevelSettings> settings =
        LevelSettings::Load(engine(), "levels.json");
    ASSERT_NE(settings, nullptr);
    const LevelSettings defaults;
    testsupport::ExpectAssetReached(
        "levels.json", testsupport::ReadJsonFile(testsupport::FixturePath("assets/levels.json")),
        *settings, &defaults, testsupport::LevelClockFields(), {"fireball", "LevelCategories"});
    EXPECT_EQ(settings->LevelCategories.size(), 2U);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Level
