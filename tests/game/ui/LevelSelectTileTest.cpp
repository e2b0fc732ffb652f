/*
 * Fills level select pages with tiles made from a template and checks their numbers, their
 * completed look and what a tap starts. A generator on each page replaces the placeholder with one
 * tile per level of its category when the screen opens. A tile takes its completed state on
 * showing, so a test changes progress, closes the screen fully and reopens it to see the new
 * state. A tap runs from the button through StartLevel to the closing screen, and the run begins
 * when the slide is over.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/LevelSelectTile.h"
#include "game/ui/LevelSelectTileGenerator.h"
#include "platform/engine/SceneTemplate.h"
#include "tests/game/ui/ScreensFixture.h"

namespace screenstest {
namespace {

// Pages of tiles on the level select, each tile made from a template as the scene makes
// them: its number, background and checkmark (which pops from nothing), its button wired to
// StartLevel.
class LevelSelectTileTest : public ScreensFixture {
  protected:
    static constexpr float kCheckmarkSeconds = 0.3f;

    LevelSelectTileTest() {
        BuildLevelSelect();
        // The function runs once for each tile the generator makes. It captures the fixture, which
        // owns the template.
        tileTemplate = std::make_shared<engine::SceneTemplate>(
            "LevelTile", [this](engine::GameObject* parent) -> engine::GameObject& {
                engine::GameObject& root = Ui("Tile", parent);
                auto& tile = root.AddComponent<UI::LevelSelectTile>();
                tile.textID = &Ui("Number", &root).AddComponent<engine::ui::Text>();
                tile.bg = &Ui("Background", &root).AddComponent<engine::ui::Image>();
                engine::GameObject& mark = Ui("Checkmark", &root);
                // A mark at scale 0 can't be seen, so a tile whose level is incomplete shows none
                // without having to do anything.
                mark.transform().SetLocalScale(glm::vec3(0.0f));
                tween::TweenAnimation::Settings pop;
                pop.type = tween::TweenAnimationType::Scale;
                pop.useFrom = true;
                pop.from = glm::vec4(0.0f);
                pop.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
                pop.duration = kCheckmarkSeconds;
                // Whether the mark pops or simply stands is up to the tile, so it must not play by
                // itself on creation.
                pop.autoplay = false;
                tile.checkmarkAnimation = &mark.AddComponent<tween::TweenAnimation>(pop);
                // Capturing the tile by reference works because tile and button sit on the same
                // object and go together.
                root.AddComponent<engine::ui::Button>().onClick.AddListener(
                    [&tile] { tile.StartLevel(); });
                return root;
            });
    }

    engine::GameObject& AddPage(int category) {
        engine::GameObject& page = Ui("Page" + std::to_string(category), &strip->gameObject());
        // Gives the generator something to clear away: a page that kept it would have one child
        // more than its category has levels.
        Ui("Placeholder", &page);
        auto& generator = page.AddComponent<UI::LevelSelectTileGenerator>();
        generator.tilePrefab = tileTemplate;
        generator.categoryID = category;
        return page;
    }

    static std::vector<UI::LevelSelectTile*> Tiles(const engine::GameObject& page) {
        return page.GetComponentsInChildren<UI::LevelSelectTile>(true);
    }

    static float CheckmarkScale(const UI::LevelSelectTile& tile) {
        return tile.checkmarkAnimation->gameObject().transform().localScale().x;
    }

    // Closes the screen, lets it go, and opens it again: what a level played in between does.
    void ReturnToTheScreen() {
        // The close has to finish first, because reopening midway keeps the screen up and the
        // tiles would not be shown anew.
        select->CloseMenu();
        Frames(60);
        ASSERT_FALSE(screen->activeSelf());
        select->OpenMenu();
        // A single frame is enough for the tiles to update, and leaves a newly started pop of 0.3
        // seconds still playing for the caller to see.
        Frame();
    }

    std::uint64_t CompletedSounds() const {
        return audio::Audio::Recording()->CountOf("levelCompleted");
    }

    std::shared_ptr<engine::SceneTemplate> tileTemplate;
};

TEST_F(LevelSelectTileTest, EachPageGetsOneNumberedTilePerLevelOfItsCategory) {
    std::vector<engine::GameObject*> pages;
    pages.reserve(kPageCount);
    for (int category = 0; category < kPageCount; ++category) {
        pages.push_back(&AddPage(category));
    }
    select->OpenMenu();
    Frames(2);
    for (int category = 0; category < kPageCount; ++category) {
        SCOPED_TRACE(kCategories[category].name);
        const engine::GameObject& page = *pages[static_cast<std::size_t>(category)];
        ASSERT_EQ(page.children().size(), static_cast<std::size_t>(kCategories[category].levels))
            << "the placeholder is gone";
        const std::vector<UI::LevelSelectTile*> tiles = Tiles(page);
        for (std::size_t level = 0; level < tiles.size(); ++level) {
            EXPECT_TRUE(tiles[level]->init);
            EXPECT_EQ(tiles[level]->categoryID, category);
            EXPECT_EQ(tiles[level]->levelID, static_cast<int>(level));
            // Level ids count from 0 but the printed numbers from 1, so level 0 reads "1".
            EXPECT_EQ(tiles[level]->textID->text(), std::to_string(level + 1));
            EXPECT_EQ(tiles[level]->category.Name, kCategories[category].name);
            EXPECT_EQ(tiles[level]->gameObject().transform().localScale(), glm::vec3(1.0f));
        }
    }
}

// Level 1 is completed before its tile is first shown, so its mark stands at full size in silence.
// Level 0 is completed later and pops with one sound on the next showing. On the showing after
// that it stands too, and the sound count stays at 1.
TEST_F(LevelSelectTileTest, ACompletedLevelsCheckmarkPopsOnceAndStandsAfterwards) {
    Complete(2, 1);
    const engine::GameObject& page = AddPage(2);
    select->OpenMenu();
    Frames(2);
    // Fetched once and used through all the reopenings, so the test also relies on the generator
    // keeping its tiles and not making new ones each time.
    std::vector<UI::LevelSelectTile*> tiles = Tiles(page);
    ASSERT_EQ(tiles.size(), 2U);
    struct Expect {
        bool complete;
        float checkmarkScale;
    };
    // Taking the expectations as a reference to an array of two makes a list longer than two a
    // compile error.
    const auto check = [&](const char* when, const Expect(&expected)[2]) {
        for (std::size_t level = 0; level < 2; ++level) {
            SCOPED_TRACE(std::string(when) + ", level " + std::to_string(level));
            EXPECT_EQ(tiles[level]->isComplete, expected[level].complete);
            EXPECT_EQ(tiles[level]->bg->color(),
                      expected[level].complete ? CompleteColour(2) : IncompleteColour(2));
            EXPECT_FLOAT_EQ(CheckmarkScale(*tiles[level]), expected[level].checkmarkScale);
        }
    };
    check("shown first", {{false, 0.0f}, {true, 1.0f}});
    EXPECT_EQ(CompletedSounds(), 0U) << "a level completed before stands without a sound";

    Complete(2, 0);
    ReturnToTheScreen();
    EXPECT_TRUE(tiles[0]->checkmarkAnimation->isPlaying()) << "the new completion pops";
    EXPECT_EQ(CompletedSounds(), 1U);
    // The pop takes about 18 frames, so after 30 the mark has reached its full scale of 1.
    Frames(30);
    check("after the level was completed", {{true, 1.0f}, {true, 1.0f}});

    ReturnToTheScreen();
    EXPECT_FALSE(tiles[0]->checkmarkAnimation->isPlaying());
    EXPECT_EQ(CompletedSounds(), 1U) << "only the first showing celebrates";
    check("shown again", {{true, 1.0f}, {true, 1.0f}});
}

TEST_F(LevelSelectTileTest, ATappedTileStartsItsLevelOnceTheScreenHasPlayedOut) {
    const engine::GameObject& page = AddPage(1);
    select->OpenMenu();
    Frames(30);
    UI::LevelSelectTile& tile = *Tiles(page)[1];
    // Goes through the button and not straight to StartLevel, so the template's wiring is tested
    // as well.
    tile.gameObject().GetComponent<engine::ui::Button>()->Click();
    EXPECT_TRUE(inLevel->activeSelf()) << "the in-level pieces come up at once";
    EXPECT_FALSE(select->canvasGroup->interactable()) << "and the screen takes no more taps";

    // The run starts at the end of the slide itself, so no closing grace is added here. Two frames
    // short of it nothing has started; 4 frames later the level must be running.
    const int closing = static_cast<int>(std::floor(kScreenSlideSeconds * 60.0f));
    Frames(closing - 2);
    EXPECT_FALSE(run->gameStarted) << "the screen is still on its way out";
    Frames(4);
    EXPECT_TRUE(run->gameStarted);
    EXPECT_EQ(levels->ActiveCategoryID, 1);
    EXPECT_EQ(levels->ActiveLevelID, 1);
    // The mode follows from the category: page 1 is "High Speed".
    EXPECT_EQ(run->gameMode, Gameplay::GameMode::HighSpeed);
    ASSERT_NE(levels->ActiveLevelData, nullptr);
    EXPECT_EQ(levels->ActiveLevelData->platforms.size(), 2U) << "the second level of the page";
}

}  // namespace
}  // namespace screenstest
