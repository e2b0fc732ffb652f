// The level progression's bar as the real renderer draws it at the phone's size, played by
// the bot in the progression's cohort: its numbers and the "Level up!" word held to the
// contrast every text keeps, over every theme's sky, in the middle of a level and at the
// moment its top is reached. The two pictures come from the same runs:
//   PELLORAN_LEVEL_SHOTS=docs/shots build/ci/tests/tests_platform_gl
//   --gtest_filter='LevelProgressLook*'

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Presentation.h"
#include "game/level/LevelingManager.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/services/NativeDialog.h"
#include "tests/scenes/gl/OffscreenGameFixture.h"
#include "tests/support/TextContrast.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Level::LevelingManager;
using testsupport::TextContrast;

constexpr const char* kShotsVariable = "PELLORAN_LEVEL_SHOTS";
constexpr const char* kPanel = "LevelProgress/Screen/Panel";
constexpr const char* kLevelUpWord = "LevelProgress/Screen/Panel/Track/LevelUp";

// Starts each test with the bot already playing in the progression's cohort, and adds helpers to
// read a group's alpha, measure the shown texts under every theme and save a picture.
class LevelProgressLook : public OffscreenGameFixture {
  protected:
    // The base fixture reports this cohort to the publisher in its SetUp and passes it on in the
    // session's options, so both name the same one.
    std::string_view Cohort() const override { return LevelingManager::kCohort; }

    void SetUp() override {
        OffscreenGameFixture::SetUp();
        // A skip or a failed assertion in the base SetUp returns only from that function. Without
        // this check the game would be loaded with no renderer installed.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        LoadPlayedByTheBot();
    }

    // The group's alpha at `path`, 0 when it is not shown.
    static float Alpha(std::string_view path) {
        // A missing object, an inactive one and one without a CanvasGroup all read as 0, so a wait
        // for full alpha simply goes on until the object has been built and faded in.
        const engine::GameObject* object = engine::Find(path);
        const engine::ui::CanvasGroup* group =
            object != nullptr ? object->GetComponent<engine::ui::CanvasGroup>() : nullptr;
        return object != nullptr && object->activeInHierarchy() && group != nullptr ? group->alpha()
                                                                                    : 0.0f;
    }

    static Themes::ThemeBuilder& Themes() { return *Themes::ThemeBuilder::instance; }

    // Every text shown now, in every theme, held to its ratio; the paths read.
    std::vector<std::string> ExpectEveryTextReads(std::string_view where) {
        std::vector<std::string> read;
        // The theme in play is put back at the end, so the run goes on under the look it had
        // before the measuring.
        const int kept = Themes().getTheme();
        for (int theme = 0; theme < static_cast<int>(Themes().themes.size()); ++theme) {
            Themes().setTheme(theme);
            // A frame runs after each switch so that the measurement sees the scene updated under
            // the new theme. These frames also move the game on, by one per theme and one more
            // after the restore.
            Frame();
            for (const TextContrast::Finding& finding : TextContrast::MeasureShownTexts(*world_)) {
                // Recorded whether or not the ratio holds. The same text appears once for each
                // theme that shows it, and a text shown in just one theme is still in the list.
                read.push_back(finding.what);
                // The required ratio depends on the text itself: a lone symbol is held to the
                // icons' minimum, words and numbers to the texts'.
                EXPECT_GE(finding.reading.ratio, TextContrast::RequiredRatio(finding.text))
                    << where << ", " << Themes().getActiveTheme().name << ": "
                    << TextContrast::Describe(finding);
            }
        }
        Themes().setTheme(kept);
        Frame();
        return read;
    }

    void SaveShot(std::string_view file) {
        // Pictures are written only when the variable names a folder; unset or empty, the test
        // measures without saving. Once a folder is given, a failed save fails the test.
        const char* folder = std::getenv(kShotsVariable);
        if (folder != nullptr && *folder != '\0') {
            EXPECT_TRUE(engine::render::Screenshot::SavePng(TextContrast::Draw(*world_),
                                                            std::filesystem::path(folder) / file));
        }
    }

    static bool Contains(const std::vector<std::string>& read, std::string_view path) {
        for (const std::string& what : read) {
            // Matches by prefix because a finding's name can go on after the path: "HUD/Score
            // '67'" is found by "HUD/Score". Objects below the path match as well.
            if (what.starts_with(path)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LevelProgressLook, TheBarReadsInTheMiddleOfALevelAndAtItsTop) {
    // Each wait gets this budget to itself, so the two together may play up to 120 seconds of game
    // time.
    constexpr double kPlayBudgetSeconds = 60.0;
    ASSERT_TRUE(LevelingManager::Instance);
    LevelingManager& leveling = *LevelingManager::Instance;
    // Waits for full alpha as well as progress, since a panel still fading in would be measured at
    // less than its final contrast.
    ASSERT_TRUE(PlayUntil([&] { return leveling.ShownProgress() >= 3.0f && Alpha(kPanel) >= 1.0f; },
                          kPlayBudgetSeconds))
        << "the bar shows and fills while the level is played";
    // Saved before the themes are cycled, so the picture shows the theme the run was played in.
    SaveShot("level-progress.png");
    const std::vector<std::string> midLevel = ExpectEveryTextReads("the middle of level 1");
    // Checks that the numbers were measured at all: a text that is not shown yields no finding,
    // and the contrast loop would pass without it.
    EXPECT_TRUE(Contains(midLevel, std::string(kPanel) + "/CurrentLevelRim"));
    EXPECT_TRUE(Contains(midLevel, std::string(kPanel) + "/NextLevelRim"));
    EXPECT_FALSE(Contains(midLevel, kLevelUpWord)) << "the word waits for the level's top";

    // The level number alone is not enough, because the word may still be fading in when it
    // changes. Play resumes from where the first measurement left it, in the same run.
    ASSERT_TRUE(PlayUntil([&] { return leveling.currentLevel == 2 && Alpha(kLevelUpWord) >= 1.0f; },
                          kPlayBudgetSeconds))
        << "reaching the top shows the word";
    SaveShot("level-up.png");
    const std::vector<std::string> levelUp = ExpectEveryTextReads("the top of level 1");
    // Together with its absence in the middle of the level, this shows that the word was measured
    // at the top and not left out unnoticed.
    EXPECT_TRUE(Contains(levelUp, kLevelUpWord));
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes
