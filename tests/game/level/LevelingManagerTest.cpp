// The level progression's manager on its own: its designer values, the bar's glide to each
// landing and the panel that only the progression's cohort sees. How it plays with the run is
// in tests/integration/LevelingPlayTest.cpp.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/LevelingManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/publisher/PublisherSdk.h"
#include "tests/support/DesignerFields.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Level {
namespace {

// Spelling the member once gives both the name to look up and the value to read, so the two cannot
// drift apart. Returning the value as JSON lets int and float members share one table and compare
// the same way.
#define LEVELING_VALUE(member)                                                         \
    testsupport::DesignerField<LevelingManager> {                                      \
#member, [](const LevelingManager& c) { return nlohmann::json(c.member); }, {} \
    }

// The list is kept by hand: the asset test and the range test walk it, so a designer value that is
// not added here goes unchecked by both.
const std::array kFields{
    LEVELING_VALUE(stacksOnStart),  LEVELING_VALUE(stacksPerLevel),
    LEVELING_VALUE(distanceToMove), LEVELING_VALUE(increaseDuration),
    LEVELING_VALUE(pointsPerLevel), LEVELING_VALUE(levelUpResetRange),
};

class LevelingManagerTest : public testsupport::EngineFixture {
  protected:
    // The cohort is static state of the SDK and outlives the engine of one test, so it is cleared
    // here before the next test begins.
    ~LevelingManagerTest() override { publisher::PublisherSdk::Reset(); }

    // Builds the hierarchy a scene would supply: Panel under Leveling, Track with the slider under
    // Panel, Fill under Track. The SDK is reset and the cohort set before the component exists, so
    // the manager cannot pick up the cohort of an earlier call. No frame has run when this
    // returns; callers that need the manager started run one themselves.
    LevelingManager& Make(std::string_view cohort) {
        publisher::PublisherSdk::Reset();
        publisher::PublisherSdk::SetCohort(cohort);
        engine::GameObject& object = engine::CreateGameObject("Leveling");
        auto& leveling = object.AddComponent<LevelingManager>();
        engine::GameObject& panel = engine::CreateGameObject("Panel", &object);
        engine::GameObject& track = engine::CreateGameObject("Track", &panel);
        track.AddComponent<engine::ui::RectTransform>();
        engine::GameObject& fill = engine::CreateGameObject("Fill", &track);
        auto& slider = track.AddComponent<engine::ui::Slider>();
        slider.fillRect = &fill.AddComponent<engine::ui::RectTransform>();
        leveling.progressBarParent = &panel;
        leveling.levelSlider = &slider;
        return leveling;
    }

    // Reads the fill's own active flag, not its parents', so a hidden panel does not make the fill
    // count as hidden.
    static bool FillShown(const LevelingManager& leveling) {
        return leveling.levelSlider->fillRect->gameObject().activeSelf();
    }

    // Writes `asset` as `file` in the data folder, which stands in for the assets.
    LevelingManager& Loaded(std::string_view file, const nlohmann::json& asset) {
        // The file has to be on disk before LoadDesignerValues looks for it by name.
        testsupport::WriteBytes(data.Path() / file, asset.dump());
        LevelingManager& leveling = Make("Currency");
        leveling.LoadDesignerValues(file);
        return leveling;
    }

    // Declared before assets, which is built from its path and must be destroyed first.
    testsupport::ScopedDataFolder data;
    const testsupport::ScopedAssetFolder assets{data.Path()};
};

TEST_F(LevelingManagerTest, EveryValueOfTheAssetReachesTheManager) {
    // Each differs from the code's default, so a field left unread shows.
    const nlohmann::json asset = {{"stacksOnStart", 3},     {"stacksPerLevel", 4},
                                  {"distanceToMove", 72.0}, {"increaseDuration", 0.25},
                                  {"pointsPerLevel", 40},   {"levelUpResetRange", 6}};
    const LevelingManager& loaded = Loaded("leveling.json", asset);
    // A bare manager without a game object, holding nothing but the code's defaults to compare
    // against.
    const LevelingManager defaults;
    testsupport::ExpectAssetReached(
        "leveling.json", asset, loaded, &defaults,
        std::span<const testsupport::DesignerField<LevelingManager>>(kFields));
}

// A value no level can be played with is logged once, naming the file and the field, and the
// default stays.
TEST_F(LevelingManagerTest, AValueOutsideItsRangeKeepsTheDefaultWithALineNamingIt) {
    struct Case {
        std::string_view field;
        nlohmann::json value;
    };
    // Each case spoils one field and leaves the others out. 0 and 101 lie outside stacksOnStart on
    // either side, and "fast" shows that a value of the wrong type is treated like one out of
    // range.
    const std::vector<Case> cases{
        {"stacksOnStart", 0},      {"stacksOnStart", 101},    {"stacksPerLevel", -1},
        {"distanceToMove", -24.0}, {"increaseDuration", 2.0}, {"increaseDuration", "fast"},
        {"pointsPerLevel", 0},     {"levelUpResetRange", -1},
    };
    const LevelingManager defaults;
    for (const Case& tried : cases) {
        SCOPED_TRACE(std::string(tried.field) + " " + tried.value.dump());
        // A fresh capture for each case keeps the warnings of earlier cases out of the count. It
        // has to exist before Loaded, which is where the warning is logged.
        engine::LogCapture capture;
        const LevelingManager& loaded =
            Loaded("leveling.json", {{std::string(tried.field), tried.value}});
        std::size_t naming = 0;
        for (const engine::LogLine& line : capture.Lines()) {
            if (line.level == engine::LogLevel::Warning &&
                line.text.find("leveling.json") != std::string::npos &&
                line.text.find(tried.field) != std::string::npos) {
                ++naming;
            }
        }
        EXPECT_EQ(naming, 1U);
        // Every field is compared, not just the one tried, so a refused value may not disturb its
        // neighbours either.
        for (const auto& field : kFields) {
            EXPECT_EQ(field.value(loaded), field.value(defaults)) << field.name;
        }
    }
}

TEST_F(LevelingManagerTest, AMissingAssetKeepsEveryDefault) {
    engine::LogCapture capture;
    LevelingManager& leveling = Make("Currency");
    leveling.LoadDesignerValues("missing.json");
    EXPECT_EQ(capture.Count("missing.json", engine::LogLevel::Warning), 1U);
    // The default stack count is 5, the same figure the slider takes as its maximum in the glide
    // test below.
    EXPECT_EQ(leveling.GetAmountOfStacks(), 5);
}

// The bar glides from where it is to the landing over increaseDuration, lands exactly, and
// shows no sliver of fill while it stands at 0.
TEST_F(LevelingManagerTest, TheBarGlidesToEachLandingAndBackToEmpty) {
    LevelingManager& leveling = Make(LevelingManager::kCohort);
    Frame();
    ASSERT_TRUE(leveling.IsLevelingActive());
    EXPECT_FLOAT_EQ(leveling.levelSlider->maxValue, 5.0f);
    EXPECT_FALSE(FillShown(leveling));
    leveling.LevelProgress(4);
    // The glide from 0 to 4 stands at 2 after 0.05 s, so the default increaseDuration is 0.1 s.
    // The next 0.06 s bring the total to 0.11 s, past the end, and the bar must hold 4 rather than
    // overshoot to 4.4.
    Frame(0.05);
    EXPECT_NEAR(leveling.ShownProgress(), 2.0f, 1e-3f) << "halfway through the glide";
    EXPECT_TRUE(FillShown(leveling));
    Frame(0.06);
    EXPECT_FLOAT_EQ(leveling.ShownProgress(), 4.0f);
    leveling.ResetProgressBar();
    // 0.2 s is twice the glide's length, so the way back to 0 is certainly over.
    Frame(0.2);
    EXPECT_FLOAT_EQ(leveling.ShownProgress(), 0.0f);
    EXPECT_FALSE(FillShown(leveling));
}

TEST_F(LevelingManagerTest, OnlyTheProgressionsCohortSeesThePanel) {
    struct Case {
        std::string_view cohort;
        bool shown;
    };
    for (const Case tried :
         {Case{LevelingManager::kCohort, true}, Case{"Currency", false}, Case{"leveling", false}}) {
        SCOPED_TRACE(std::string(tried.cohort));
        LevelingManager& leveling = Make(tried.cohort);
        Frame();
        EXPECT_FALSE(leveling.progressBarParent->activeSelf()) << "the bar comes in with a run";
        leveling.ShowPanel();
        // ShowPanel may be called for anyone: outside the cohort it leaves the panel inactive, and
        // callers need no check of their own.
        EXPECT_EQ(leveling.progressBarParent->activeSelf(), tried.shown);
        leveling.LevelProgress(3);
        Frame(0.2);
        // LevelProgress is ignored as well outside the cohort: the shown progress stays 0 even
        // after a frame longer than the glide.
        EXPECT_FLOAT_EQ(leveling.ShownProgress(), tried.shown ? 3.0f : 0.0f);
        leveling.HidePanel();
        Frame();
        EXPECT_FALSE(leveling.progressBarParent->activeSelf());
        // Destroying the root takes panel and slider with it. The frame after it lets the
        // destruction finish before the next round builds another manager.
        engine::Destroy(leveling.gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Level
