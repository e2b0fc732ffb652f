/*
 * Checks the high-score screen as one link in the chain of "OnGameEnd" listeners. When a run ends,
 * the screen keeps the event's arguments and compares score and minimum; if the score is higher it
 * opens and holds the chain, otherwise it hands the arguments on at once. Closing the opened
 * screen resumes the chain with the kept arguments. Other tests call the screen's handlers for
 * screenshots and the share sheet directly, without going through events.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/NotifyEvent.h"
#include "framework/menu/MenuHighScore.h"
#include "framework/menu/MenuHighScoreText.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/TextureData.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "tests/framework/menu/MenuFixture.h"

namespace menutest {
namespace {

using Kestrow::Framework::Events::EventObject;
using Kestrow::Framework::Events::EventSubscription;
using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Framework::Events::NotifyEvent;
using Kestrow::Framework::Menu::MenuHighScore;
using Kestrow::Framework::Menu::MenuHighScoreText;

// The "OnGameEnd" chain as the game has it: the high-score screen at priority 1 and a later
// end screen at priority 2 that records whether the chain reached it.
class MenuHighScoreTest : public MenuFixture {
  protected:
    // The screen's texts are assigned before it wakes, and the closing frame lets it start, so
    // each test begins with a screen that is ready for the end of a run.
    MenuHighScoreTest() {
        CreateManager();
        screen = &CreateScreen<MenuHighScore>("high score", true, [this](MenuHighScore& s) {
            engine::GameObject& root = *s.menuScreen;
            value = &engine::CreateGameObject("value", &root).AddComponent<engine::ui::Text>();
            engine::GameObject& title = engine::CreateGameObject("title", &root);
            title.AddComponent<engine::ui::Text>();
            term = &title.AddComponent<localization::Localize>();
            s.highScoreValueText = value;
            s.highScoreText = term;
        });
        later = EventSubscription::SubscribeWithPriority("OnGameEnd",
                                                         NotifyEvent::BindCallable(recordLater), 2);
        Frame();
    }

    // Listeners are reached in order of priority, so the screen at 1 decides before the recorder
    // at 2 hears anything.
    static void EndRun(const GameEventArgs& args) {
        GameEventManager::Instance().NotifyWithPriority("OnGameEnd", args, true);
    }

    // Declared before the subscription, so that the vector and the function outlive it: members
    // are destroyed in reverse order, and the subscription goes first.
    std::vector<GameEventArgs> reachedLater;
    std::function<void(const void*, const GameEventArgs&)> recordLater =
        [this](const void*, const GameEventArgs& args) { reachedLater.push_back(args); };
    EventSubscription later;
    MenuHighScore* screen = nullptr;
    engine::ui::Text* value = nullptr;
    localization::Localize* term = nullptr;
};

TEST_F(MenuHighScoreTest, TheScreenOpensForAScoreAboveTheMinimumAndOtherwiseHandsOn) {
    struct Case {
        const char* label;
        GameEventArgs args;
        bool opens;
    };
    // The arguments are score, then minimum, and the comparison is strict: 120 against 100 opens,
    // 100 against 100 does not. Missing arguments, or a score given as the text "120", count as no
    // score to show, and the chain goes on instead of failing.
    const std::vector<Case> cases = {
        {"a score above the minimum", GameEventArgs{120, 100}, true},
        {"a score below it", GameEventArgs{80, 100}, false},
        {"a score equal to it", GameEventArgs{100, 100}, false},
        {"the run controller's single argument", GameEventArgs{1}, false},
        {"no arguments", GameEventArgs{}, false},
        {"arguments that are not ints", GameEventArgs{"120", 100}, false},
    };
    for (const Case& c : cases) {
        // The screen and the recorder are shared by all cases, so the traces of the previous one
        // are wiped first; otherwise an old "120" could pass for a new result.
        reachedLater.clear();
        value->SetText("");
        term->SetTerm("");
        EndRun(c.args);
        Frame();
        EXPECT_EQ(Shown(*screen), c.opens) << c.label;
        // Either the screen opens and the later listener hears nothing yet, or it stays closed and
        // the listener is called exactly once.
        EXPECT_EQ(reachedLater.size(), c.opens ? 0U : 1U) << c.label;
        if (!reachedLater.empty()) {
            EXPECT_EQ(reachedLater.front(), c.args) << c.label << ": handed on as it came";
        }
        // The arguments are kept even when the screen does not open, and replaced at each end of a
        // run.
        ASSERT_TRUE(screen->args.has_value()) << c.label;
        EXPECT_EQ(*screen->args, c.args) << c.label << ": the arguments are kept";
        if (c.opens) {
            EXPECT_EQ(term->term(), "new highscore") << c.label;
            EXPECT_EQ(value->text(), "120") << c.label;
            // Closing releases the chain at once, while the screen itself may take a moment to
            // disappear. The second that follows lets it hide, so the next case starts from a
            // closed screen.
            screen->CloseMenu();
            EXPECT_EQ(reachedLater.size(), 1U) << c.label << ": closing hands on";
            Seconds(1.0F);
            EXPECT_FALSE(Shown(*screen)) << c.label;
        } else {
            EXPECT_EQ(value->text(), "") << c.label;
        }
    }
}

TEST_F(MenuHighScoreTest, TheTermSaysWhetherTheScoreBeatsTheHighScore) {
    struct Case {
        const char* label;
        int score;
        int highscore;
        const char* term;
    };
    // A score equal to the high score does not beat it: 150 against 150 still opens the screen,
    // but with the milder term.
    const Case cases[] = {
        {"above the high score", 150, 120, "new highscore"},
        {"not above it", 150, 150, "great score"},
    };
    for (const Case& c : cases) {
        screen->CheckScore(100, c.score, c.highscore, 0);
        EXPECT_TRUE(Shown(*screen)) << c.label;
        EXPECT_EQ(term->term(), c.term) << c.label;
        EXPECT_EQ(value->text(), std::to_string(c.score)) << c.label;
    }
}

// Without a kept set of arguments there is nothing to hand on, so both ways of continuing the
// chain must stay silent.
TEST_F(MenuHighScoreTest, NothingIsHandedOnBeforeAnyEndOfRun) {
    screen->TriggerEndGameNext();
    screen->CloseMenu();
    EXPECT_TRUE(reachedLater.empty());
}

TEST_F(MenuHighScoreTest, AScreenshotShowsOnlyWhenItsFlagIsFalse) {
    auto& image = engine::CreateGameObject("shot").AddComponent<engine::ui::Image>();
    screen->screenshot = &image;
    engine::render::TextureData picture;
    picture.id = engine::render::NextTextureId();
    // Two pixels by one at four bytes each make the eight bytes below; all differ, so a mixed-up
    // copy would be noticed.
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* label;
        GameEventArgs args;
        bool shown;
    };
    // The flag must be present and false for the picture to show; leaving it out has the same
    // effect as true. The texture is only borrowed by the arguments, so it is declared outside the
    // cases and outlives them.
    const std::vector<Case> cases = {
        {"flag true",
         GameEventArgs{EventObject::Borrow<const engine::render::TextureData>(picture), true},
         false},
        {"no flag", GameEventArgs{EventObject::Borrow<const engine::render::TextureData>(picture)},
         false},
        {"flag false",
         GameEventArgs{EventObject::Borrow<const engine::render::TextureData>(picture), false},
         true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a texture found afterwards was set by this call.
        image.SetTexture(nullptr);
        engine::LogCapture capture;
        screen->OnScreenShotTakenEndPoint(nullptr, c.args);
        EXPECT_EQ(capture.Lines().size(), 1U) << c.label;
        ASSERT_EQ(image.texture() != nullptr, c.shown) << c.label;
        if (c.shown) {
            // The image gets the same pixels under a different id, so what it shows does not
            // depend on the borrowed picture.
            EXPECT_EQ(image.texture()->pixels, picture.pixels) << c.label;
            EXPECT_NE(image.texture()->id, picture.id) << c.label << ": a picture of its own";
        }
    }
}

TEST_F(MenuHighScoreTest, ItsAnimationSequencePlaysForwardsAndBackwards) {
    // The animators keep a reference to this list and append to it, so it must still exist
    // whenever they are played.
    std::vector<Play> plays;
    for (const char* label : {"stars", "banner"}) {
        auto& animator =
            engine::CreateGameObject(label).AddComponent<RecordingAnimator>(plays, label, 0.5F);
        screen->animationSequence.emplace_back(animator);
    }
    screen->PlayAnimationNormal();
    // Closing the share sheet plays the sequence backwards. Each animation is reversed, but the
    // order of the list stays: stars come before banner both times.
    screen->OnShareSheetClosedEndPoint(nullptr, GameEventArgs{});
    const std::vector<Play> expected = {{"stars", "forward"},
                                        {"banner", "forward"},
                                        {"stars", "backwards"},
                                        {"banner", "backwards"}};
    EXPECT_EQ(plays, expected);
}

TEST_F(MenuHighScoreTest, ItsTextsFindTheScreenWhenTheyBecomeActive) {
    engine::GameObject& object = engine::CreateGameObject("text");
    // Kept inactive while the component is added, so the empty reference can be checked first; the
    // search for the screen runs on activation.
    object.SetActive(false);
    auto& text = object.AddComponent<MenuHighScoreText>();
    EXPECT_FALSE(text.menu);
    object.SetActive(true);
    EXPECT_EQ(text.menu.get(), screen);
}

}  // namespace
}  // namespace menutest
