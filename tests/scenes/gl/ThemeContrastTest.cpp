// Every text the game shows, read on frames the real renderer draws, in every theme: the
// run's HUD over the sky of a short and of a tall tower, the loading screen and the menus'
// screens. A second look holds each theme's bars apart from its sky. The pictures of a run in
// each theme (docs/shots) come from the same runs:
//   PELLORAN_THEME_SHOTS=docs/shots build/ci/tests/tests_platform_gl --gtest_filter='*ThemedRun*'
// and PELLORAN_CONTRAST_REPORT=1 prints every reading, passing or not.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Presentation.h"
#include "framework/menu/MenuHighScore.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/services/NativeDialog.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "tests/scenes/gl/OffscreenGameFixture.h"
#include "tests/support/TextContrast.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using testsupport::TextContrast;

// Where the pictures of a run in each theme go when asked for (docs/shots is their home).
constexpr const char* kShotsVariable = "PELLORAN_THEME_SHOTS";
// Set, every reading is printed, passing or not: the table a restyle is checked against.
constexpr const char* kReportVariable = "PELLORAN_CONTRAST_REPORT";

class ThemeContrast : public OffscreenGameFixture {
  protected:
    // The game at its main menu, for a finger on the scripted pointer.
    void LoadAtTheMenus() {
        localization::LocalizationManager::Initialise("en");
        input_ = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        GameScene::Register(engine());
        engine().LoadScene(GameScene::kName);
        Play(kMenuSettleSeconds);
    }

    void Play(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // A finger down and up on the middle of the named control, as drawn now.
    bool Tap(std::string_view name) {
        for (engine::ui::RectTransform* rect :
             engine::FindObjectsOfType<engine::ui::RectTransform>()) {
            if (rect->gameObject().name() != name) {
                continue;
            }
            input_->PressPointer(engine::ui::UiSystem::WindowCenterOf(*rect));
            Frame();
            input_->ReleasePointer();
            Frame();
            return true;
        }
        return false;
    }

    static Themes::ThemeBuilder& Themes() { return *Themes::ThemeBuilder::instance; }
    static int ThemeCount() { return static_cast<int>(Themes().themes.size()); }

    // Every text shown now held to its ratio; `where` names the moment and the theme. Returns
    // the paths of the texts read.
    static std::vector<std::string> ExpectShownTextsRead(engine::render::RenderWorld& world,
                                                         const std::string& where) {
        std::vector<std::string> read;
        for (const TextContrast::Finding& finding : TextContrast::MeasureShownTexts(world)) {
            read.push_back(finding.what);
            const std::string line = where + ": " + TextContrast::Describe(finding);
            if (std::getenv(kReportVariable) != nullptr) {
                std::printf("read: %s\n", line.c_str());
            }
            EXPECT_GE(finding.reading.ratio, TextContrast::RequiredRatio(finding.text)) << line;
        }
        return read;
    }

    // Every text shown now, in every theme, held to the ratio; `where` names the moment.
    // Returns the paths of the texts read, so a test can see that it read what it meant to.
    std::vector<std::string> ExpectEveryTextReads(std::string_view where) {
        std::vector<std::string> read;
        const int kept = Themes().getTheme();
        for (int theme = 0; theme < ThemeCount(); ++theme) {
            Themes().setTheme(theme);
            // The menus take the theme's accent at the end of the frame.
            Frame();
            const std::vector<std::string> inTheme = ExpectShownTextsRead(
                *world_, std::string(where) + ", " + Themes().getActiveTheme().name);
            read.insert(read.end(), inTheme.begin(), inTheme.end());
        }
        Themes().setTheme(kept);
        return read;
    }

    static bool Shown(std::string_view path) {
        engine::GameObject* object = engine::Find(path);
        return object != nullptr && object->activeInHierarchy();
    }

    static int Score() {
        engine::GameObject* object = engine::Find("HUD/Score");
        auto* text = object != nullptr ? object->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? std::atoi(text->text().c_str()) : 0;
    }

    // A perfect landing's "+N" over the character, at full strength (before it fades).
    static bool BonusShown() {
        for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>()) {
            if (text->text().starts_with("+") && text->isActiveAndEnabled() &&
                text->color().a >= 1.0f) {
                return true;
            }
        }
        return false;
    }

    static bool Contains(const std::vector<std::string>& read, std::string_view path) {
        for (const std::string& what : read) {
            if (what.starts_with(path)) {
                return true;
            }
        }
        return false;
    }

    // Seconds for the menus' entrances to play out (the front screen opens after 1 s).
    static constexpr double kMenuSettleSeconds = 1.6;
    // Seconds a screen takes to slide in or out.
    static constexpr double kScreenSeconds = 1.0;

    engine::ScriptedInput* input_ = nullptr;
};

// The score sits on open sky, the streak counter and the "+N" over the tower: read early, with
// the pedestal and the sky's lower colours in view, and high up, where the camera has tilted
// and the sky behind the score is its own.
TEST_F(ThemeContrast, TheRunsTextsReadOverEverySkyOnShortAndTallTowers) {
    struct Moment {
        const char* name;
        int score;
    };
    constexpr double kPlayBudgetSeconds = 90.0;
    const std::vector<Moment> moments{{"a short tower", 4}, {"a tall tower", 60}};
    LoadPlayedByTheBot();
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        ASSERT_TRUE(PlayUntil(
            [&] {
                return Score() >= moment.score && BonusShown() &&
                       Shown("HUD/PerfectCounter/Content");
            },
            kPlayBudgetSeconds));
        const std::vector<std::string> read = ExpectEveryTextReads(moment.name);
        EXPECT_TRUE(Contains(read, "HUD/Score"));
        EXPECT_TRUE(Contains(read, "HUD/PerfectCounter"));
        EXPECT_TRUE(Contains(read, "World Labels"));
    }
}

// The menus' screens in turn, each once its entrance has played out.
TEST_F(ThemeContrast, TheMenusTextsReadInEveryTheme) {
    struct Screen {
        const char* name;
        std::function<void()> open;
        const char* aText;  // a text the screen shows, so the reading is known to be of it
    };
    LoadAtTheMenus();
    const std::vector<Screen> screens{
        {"the main menu", [] {}, "Menus/MainMenu"},
        {"the settings", [this] { EXPECT_TRUE(Tap("Settings")); }, "Menus/Settings"},
        {"the level select",
         [this] {
             EXPECT_TRUE(Tap("CloseSettings"));
             Play(kScreenSeconds);
             EXPECT_TRUE(Tap("Levels"));
         },
         "Menus/LevelSelect"},
        {"the high score",
         [this] {
             EXPECT_TRUE(Tap("CloseLevels"));
             Play(kScreenSeconds);
             engine::FindObjectOfType<Framework::Menu::MenuHighScore>(true)->CheckScore(10, 128, 64,
                                                                                        3);
         },
         "Menus/HighScore"},
        {"the pause screen",
         [this] {
             EXPECT_TRUE(Tap("CloseHighScore"));
             Play(kScreenSeconds);
             EXPECT_TRUE(Tap("Play"));
             Play(kScreenSeconds);
             EXPECT_TRUE(Tap("Pause"));
         },
         "Menus/Pause"},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.open();
        Play(kScreenSeconds);
        const std::vector<std::string> read = ExpectEveryTextReads(screen.name);
        EXPECT_TRUE(Contains(read, screen.aText));
    }
}

// The first screen of all, before any theme is chosen.
TEST_F(ThemeContrast, TheLoadingScreensTextsRead) {
    constexpr double kShownSeconds = 0.6;
    localization::LocalizationManager::Initialise("en");
    LoadingScene::Register(engine());
    engine().LoadScene(LoadingScene::kName);
    Play(kShownSeconds);
    const std::vector<std::string> read = ExpectShownTextsRead(*world_, "the loading screen");
    EXPECT_FALSE(read.empty());
}

// The score markers' signs beside the tower ("Best 40" on a flag in one of the theme's
// colours) while the run climbs towards them, and the floating label at the moment the best
// is passed, read in every theme.
TEST_F(ThemeContrast, TheScoreMarkersSignsAndLabelsReadInEveryTheme) {
    constexpr double kPlayBudgetSeconds = 90.0;
    LoadPlayedByTheBot();
    Gameplay::RunScore& records = *Gameplay::RunScore::instance;
    records.highScore = 40;
    records.averageScore = 25.0f;
    const Gameplay::ScoreIndicator& best = *Gameplay::ScoreIndicator::indicators.at(
        Gameplay::ScoreIndicator::IndicatorStat::HighScore);
    // The sign's words are laid out a little beyond the picture too: wait until they stand
    // well inside it.
    constexpr float kInside = 240.0f;  // reference pixels from the top and bottom edges
    const auto signInView = [&] {
        for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>()) {
            if (text->gameObject().name() != "Words Label" || !text->isActiveAndEnabled() ||
                !text->text().starts_with("Best")) {
                continue;
            }
            const auto* rect = text->gameObject().GetComponent<engine::ui::RectTransform>();
            const float y = rect != nullptr ? rect->anchoredPosition().y : -1.0f;
            return y > kInside && y < 1920.0f - kInside;
        }
        return false;
    };
    ASSERT_TRUE(PlayUntil(signInView, kPlayBudgetSeconds));
    const std::vector<std::string> climbing = ExpectEveryTextReads("climbing to the best");
    EXPECT_TRUE(Contains(climbing, "World Labels/Words Label 'Best 40'"));

    // Read once its pop has played: while it grows from a third of its size it is a flash,
    // not yet words.
    constexpr double kPopSeconds = 0.45;
    ASSERT_TRUE(PlayUntil([&] { return best.ScoreAchieved; }, kPlayBudgetSeconds));
    Play(kPopSeconds);
    const std::vector<std::string> passed = ExpectEveryTextReads("passing the best");
    EXPECT_TRUE(Contains(passed, "World Labels/MarkerLabel HighScore"));
}

// A run played from its start in one theme, the way a level of that theme's category is.
class ThemedRun : public ThemeContrast, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        ThemeContrast::SetUp();
        if (IsSkipped()) {
            return;
        }
        LoadPlayedByTheBot();
        // Before the first frame, when the builder applies its theme and the run builds its
        // tower.
        Themes().testTheme = Themes().themes.at(static_cast<std::size_t>(GetParam()));
    }
};

// A bar must read as a solid thing against its sky, not as a shade of it, in every theme: the
// bars' pixels against the sky they cover, drawn with and without the tower's bars, by colour
// difference (a coral bar on a teal sky stands apart at one lightness).
TEST_P(ThemedRun, ItsBarsStandApartFromItsSky) {
    // About as far as an orange from a red: a bar of that much reads as a thing of its own.
    // The Night theme's purple sides on its plum sky stood 30 apart and sank into it, while
    // the others' stood 41 and more.
    constexpr float kMinBarDifference = 40.0f;
    // The sides are what can sink into a sky; their pixels along an edge blend with what
    // is behind, so three in four of them must stand apart.
    constexpr float kBarShare = 0.75f;
    // The bar material's colour of the top face alone.
    constexpr const char* kTopColour = "_Color1";
    constexpr std::size_t kChannels = 4;  // an RgbaImage's bytes per pixel
    // A few bars up: the pedestal still in view under the tower, the bars on the open sky.
    constexpr int kTowerScore = 4;
    constexpr double kPlayBudgetSeconds = 30.0;
    ASSERT_TRUE(PlayUntil([] { return Score() >= kTowerScore; }, kPlayBudgetSeconds));
    const std::string name = Themes().getActiveTheme().name;
    const engine::render::RgbaImage with = TextContrast::Draw(*world_);
    if (const char* folder = std::getenv(kShotsVariable); folder != nullptr && *folder != '\0') {
        std::string file = "theme-" + name + ".png";
        for (char& letter : file) {
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
        EXPECT_TRUE(
            engine::render::Screenshot::SavePng(with, std::filesystem::path(folder) / file));
    }
    // The bars a player reads: the tower at rest, the one coming and any still coming to rest
    // beneath the character. The bars swinging ahead of their turn are faded toward the fog on
    // purpose, so they stay out of the measure.
    Level::ChunksManager& spawner = *Level::ChunksManager::instance;
    const Level::Platform* next = spawner.NextBar();
    std::vector<engine::render::MeshRenderer*> bars;
    for (Level::Platform* platform :
         spawner.chunksContainer->gameObject().GetComponentsInChildren<Level::Platform>()) {
        if (platform->meshRenderer &&
            (platform->IsDestinationReached() || (next != nullptr && platform->idx <= next->idx))) {
            bars.push_back(platform->meshRenderer.get());
        }
    }
    ASSERT_FALSE(bars.empty());
    // Only the sides are held to the sky: the pixels that keep their colour when the bars'
    // tops are drawn in another. The lit tops are light in every theme, and how much of them
    // shows depends on how few bars stand yet, not on the theme.
    std::vector<std::pair<std::shared_ptr<engine::render::Material>, glm::vec4>> tops;
    for (engine::render::MeshRenderer* bar : bars) {
        const std::shared_ptr<engine::render::Material>& look = bar->sharedMaterial();
        if (look && std::none_of(tops.begin(), tops.end(),
                                 [&look](const auto& top) { return top.first == look; })) {
            tops.emplace_back(look, look->GetColor(kTopColour));
        }
    }
    for (const auto& [look, colour] : tops) {
        look->SetColor(kTopColour, glm::vec4(glm::vec3(1.0f) - glm::vec3(colour), colour.a));
    }
    const engine::render::RgbaImage repaintedTops = TextContrast::Draw(*world_);
    for (const auto& [look, colour] : tops) {
        look->SetColor(kTopColour, colour);
    }
    for (engine::render::MeshRenderer* bar : bars) {
        bar->SetEnabled(false);
    }
    const engine::render::RgbaImage without = TextContrast::Draw(*world_);
    for (engine::render::MeshRenderer* bar : bars) {
        bar->SetEnabled(true);
    }
    // A top pixel shows what is behind it, so it leaves the measure.
    engine::render::RgbaImage sides = with;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (with.At(x, y) != repaintedTops.At(x, y)) {
                const glm::u8vec4 behind = without.At(x, y);
                const std::size_t at =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(with.width) +
                     static_cast<std::size_t>(x)) *
                    kChannels;
                for (std::size_t channel = 0; channel < kChannels; ++channel) {
                    sides.pixels[at + channel] = behind[static_cast<glm::length_t>(channel)];
                }
            }
        }
    }
    const std::optional<float> difference =
        TextContrast::ColourDifference(sides, without, kBarShare);
    ASSERT_TRUE(difference.has_value());
    std::printf("%s: the bars stand %.1f apart from the sky (median %.1f)\n", name.c_str(),
                static_cast<double>(*difference),
                static_cast<double>(*TextContrast::ColourDifference(sides, without, 0.5f)));
    EXPECT_GE(*difference, kMinBarDifference) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, ThemedRun, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& tried) {
                             return "Theme" + std::to_string(tried.param);
                         });

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes
