/*
 * Checks the main menu from its first opening to its teardown: the events it sends, its timed
 * close, its scores, its folding parts, what it saves and wipes, and the rings on its buttons.
 * Tests build the menu themselves, because several must set up saves, counters or a log capture
 * before its first frame, when it starts and opens. Closing is announced at once but takes effect
 * only after the longest tween, and a good part of the tests turns on what happens in between.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "game/audio/AudioVolumizer.h"
#include "game/ui/MainMenuButtonFill.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/savefile/SaveFile.h"
#include "tests/game/ui/ScreensFixture.h"
#include "tests/support/EventCounter.h"

namespace screenstest {
namespace {

namespace Names = Kestrow::Framework::Events::EventNames;
using Kestrow::Framework::Saving::SaveManager;

class MainMenuTest : public ScreensFixture {
  protected:
    // Rounds down, so that stopping a few frames short of this stays clearly before the moment.
    static int FramesFor(float seconds) { return static_cast<int>(std::floor(seconds * 60.0f)); }
};

TEST_F(MainMenuTest, OpensWhenTheGameStartsAndAnnouncesEachOpeningAndClosing) {
    // The counters come before the menu, or its opening on the first frame would go uncounted.
    testsupport::EventCounter opened(Names::OnMenuOpened);
    testsupport::EventCounter closed(Names::OnMenuClosed);
    BuildMainMenu();
    EXPECT_TRUE(menu->firstOpen);
    Frame();
    EXPECT_EQ(UI::MainMenu::instance.get(), menu);
    EXPECT_TRUE(menu->isOpen);
    EXPECT_TRUE(menu->hasStarted);
    EXPECT_FALSE(menu->firstOpen);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(pauseButton->activeSelf()) << "in-run pieces stay away while the menu is up";

    menu->Close();
    // The event goes out with the call, while the menu is still on its way out.
    EXPECT_EQ(closed.count(), 1);
    menu->Open();
    EXPECT_EQ(opened.count(), 2);
    // Opening during a pending close adds an opening, not another closing.
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MainMenuTest, ClosesOnceItsLongestTweenHasPlayedBackwards) {
    struct Case {
        const char* name;
        bool gameStarted;
    };
    for (const Case c : {Case{"a run starts", true}, Case{"no run", false}}) {
        SCOPED_TRACE(c.name);
        BuildMainMenu();
        Frames(60);
        // Read when the menu closes: the pause button appears only if a run has started.
        run->gameStarted = c.gameStarted;
        menu->Close();
        EXPECT_FALSE(menu->canvasGroup->interactable()) << "no taps while it goes";
        for (tween::TweenAnimation* entrance : menuTweens) {
            EXPECT_TRUE(entrance->isPlaying()) << "played out backwards";
        }
        // Looks two frames before the longest tween ends and about two after it; a menu hidden
        // when a shorter tween ends would fail the first look.
        Frames(FramesFor(kMenuLongestTween) - 2);
        EXPECT_TRUE(menu->isOpen);
        EXPECT_TRUE(menu->gameObject().activeSelf());
        Frames(4);
        EXPECT_FALSE(menu->isOpen);
        EXPECT_FALSE(menu->gameObject().activeSelf());
        EXPECT_TRUE(menu->canvasGroup->interactable());
        EXPECT_EQ(pauseButton->activeSelf(), c.gameStarted);
        // The next case builds its own menu and pause button, so this pair has to go first.
        engine::Destroy(menu->gameObject());
        engine::Destroy(*pauseButton);
        Frame();
    }
}

TEST_F(MainMenuTest, OpeningCallsAPendingCloseOff) {
    BuildMainMenu();
    Frames(60);
    // Makes a close that was not called off visible in a second way: it would bring up the pause
    // button.
    run->gameStarted = true;
    menu->Close();
    Frames(5);
    menu->Open();
    // Longer than the longest tween, so the pending close would have hidden the menu by now.
    Frames(60);
    EXPECT_TRUE(menu->isOpen);
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_TRUE(menu->canvasGroup->interactable());
    EXPECT_FALSE(pauseButton->activeSelf());
}

TEST_F(MainMenuTest, ReopeningAfterARunShowsTheNewScoresAndHidesTheRunsPieces) {
    BuildMainMenu();
    Frame();
    EXPECT_EQ(menu->HighScore->text(), "0") << "no score stored yet";
    EXPECT_EQ(menu->LastScore->text(), "0");
    run->gameStarted = true;
    menu->Close();
    Frames(60);
    ASSERT_TRUE(pauseButton->activeSelf());

    // The scores change while the menu is closed, so the new texts can only come from the reading
    // that Open does.
    engine::Prefs::SetInt("PPHighScore", 57);
    engine::Prefs::SetInt("PPScore", 23);
    run->gameStarted = false;
    // Drops the sounds recorded so far, leaving the swoosh of this opening alone to be counted.
    audio::Audio::Recording()->Clear();
    menu->Open();
    EXPECT_EQ(menu->HighScore->text(), "57");
    EXPECT_EQ(menu->LastScore->text(), "23");
    EXPECT_FALSE(pauseButton->activeSelf());
    EXPECT_EQ(audio::Audio::Recording()->CountOf("menuSwoosh"), 1U);
    for (tween::TweenAnimation* entrance : menuTweens) {
        EXPECT_TRUE(entrance->isPlaying()) << "the entrance plays again";
    }
    EXPECT_FALSE(subMenu->isPlaying()) << "a tween that does not play by itself stays";
}

TEST_F(MainMenuTest, TheSubMenuFoldsOutAndBackIn) {
    BuildMainMenu();
    Frames(60);
    menu->OpenCloseMainMenu();
    EXPECT_TRUE(menu->openMainMenu);
    EXPECT_TRUE(subMenu->isPlaying());
    // Stops the unfolding part way, so the next call has to turn a running tween round.
    Frames(5);
    menu->OpenCloseMainMenu();
    EXPECT_FALSE(menu->openMainMenu);
    EXPECT_TRUE(subMenu->isPlaying()) << "folding in from where it got to";
    Frames(30);
    // Folded means no width or height; the depth stays at 1.
    EXPECT_EQ(subMenu->gameObject().transform().localScale(), glm::vec3(0.0f, 0.0f, 1.0f));

    menu->OpenCloseMainMenu();
    menu->Close();
    EXPECT_FALSE(menu->openMainMenu) << "a closed menu comes back folded";
}

TEST_F(MainMenuTest, TheChallengePanelsStateIsKeptAcrossLaunches) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        // Saved before the menu is built, since the menu takes the state over when it starts.
        SaveManager::Save(saved, UI::MainMenu::MainMenu_ChallengesExpanded);
        BuildMainMenu();
        Frame();
        EXPECT_EQ(menu->challengeExpanded, saved);
        menu->SetChallengesExpanded(!saved);
        // The save is read only after the menu is gone, so it may be written at the change or at
        // teardown; either way it must hold the flipped value.
        engine::Destroy(menu->gameObject());
        Frame();
        EXPECT_EQ(SaveManager::Load<bool>(UI::MainMenu::MainMenu_ChallengesExpanded), !saved);
    }
    SaveManager::Delete(UI::MainMenu::MainMenu_ChallengesExpanded);
    BuildMainMenu();
    Frame();
    EXPECT_FALSE(menu->challengeExpanded) << "collapsed until the player chose";
    // Sets the same flag as SetChallengesExpanded, under a slightly different name.
    menu->SetChallengeExpanded(true);
    EXPECT_TRUE(menu->challengeExpanded);
}

TEST_F(MainMenuTest, DeletingSavesWipesTheProgressKeepsTheSettingsAndSavingGoesOn) {
    BuildMainMenu();
    Frame();
    engine::Prefs::SetInt("PPHighScore", 99);
    engine::Prefs::SetInt("PPScore", 42);
    SaveManager::Save(12, "SavedCurrency");
    engine::Prefs::SetInt(Audio::AudioVolumizer::kMuteKey, 1);
    engine::Prefs::SetString(localization::LocalizationManager::kLanguagePreference, "fr");
    // Brings the stored scores onto the menu first; without the 99 on show, the "0" after the wipe
    // would prove nothing.
    menu->Open();
    ASSERT_EQ(menu->HighScore->text(), "99");

    menu->DeleteSaves();
    EXPECT_FALSE(engine::Prefs::HasKey("PPHighScore"));
    EXPECT_FALSE(engine::Prefs::HasKey("PPScore"));
    EXPECT_FALSE(SaveManager::Exists("SavedCurrency"));
    EXPECT_EQ(menu->HighScore->text(), "0") << "the open menu shows the fresh start at once";
    EXPECT_EQ(menu->LastScore->text(), "0");
    EXPECT_EQ(engine::Prefs::GetInt(Audio::AudioVolumizer::kMuteKey), 1)
        << "the player's settings are not progress";
    EXPECT_EQ(engine::Prefs::GetString(localization::LocalizationManager::kLanguagePreference),
              "fr");

    // Progress made after the wipe. Tearing the menu down must neither wipe a second time nor
    // bring the old values back.
    engine::Prefs::SetInt("PPScore", 5);
    SaveManager::Save(3, "SavedCurrency");
    engine::Destroy(menu->gameObject());
    Frame();
    EXPECT_EQ(engine::Prefs::GetInt("PPScore"), 5) << "what comes after the wipe is kept";
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 3);
    EXPECT_TRUE(SaveManager::Exists(UI::MainMenu::MainMenu_ChallengesExpanded));
}

TEST_F(MainMenuTest, AsksForACrossPromotionEverySecondOfRealTimeWhileOpen) {
    // Listens before the menu exists, because the first request comes as soon as it opens.
    engine::LogCapture capture;
    BuildMainMenu();
    Frame();
    EXPECT_TRUE(menu->crossPromoCoroutine.IsRunning());
    engine::Time::SetTimeScale(0.0f);
    // 150 frames are 2.5 s: requests at 0, 1 and 2 s fall inside, the one at 3 s does not.
    Frames(150);
    EXPECT_EQ(capture.Count("onCrossPromoFailed", engine::LogLevel::Info), 3U)
        << "at 0, 1 and 2 seconds, the game clock standing still";
    EXPECT_TRUE(menu->crossPromoCoroutine.IsRunning()) << "nothing to promote: it keeps asking";
    EXPECT_FALSE(menu->isShowingCrossPromo);
    engine::Time::SetTimeScale(1.0f);
    menu->Close();
    EXPECT_FALSE(menu->crossPromoCoroutine.IsRunning());
    EXPECT_FALSE(menu->isShowingCrossPromo);
}

TEST_F(MainMenuTest, ButtonRingsShowTheShareOfLevelsCompletedWheneverTheyAreShown) {
    struct Case {
        // Expected fills before and after the fourth completion: 3/8 = 0.375, then 4/8 = 0.5.
        UI::MainMenuButtonFill::FillType type;
        float first;
        float later;
    };
    // Eight levels in all: three completed, then a fourth.
    const Case cases[] = {
        {UI::MainMenuButtonFill::FillType::Levels, 3.0f / 8.0f, 4.0f / 8.0f},
        {UI::MainMenuButtonFill::FillType::Null, 0.0f, 0.0f},
        // No character catalogue yet: the ring keeps the fill the scene gave it.
        {UI::MainMenuButtonFill::FillType::Characters, 0.25f, 0.25f},
    };
    Complete(0, 0);
    Complete(1, 1);
    Complete(3, 0);
    engine::GameObject& buttons = engine::CreateGameObject("Buttons");
    std::vector<UI::MainMenuButtonFill*> fills;
    for (const Case& c : cases) {
        auto& ring = engine::CreateGameObject("Ring", &buttons).AddComponent<engine::ui::Image>();
        ring.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
        // A fill that no computed case yields, so a ring left alone (0.25) can be told from one
        // set to 0.
        ring.SetFillAmount(0.25f);
        auto& fill = ring.gameObject().AddComponent<UI::MainMenuButtonFill>();
        fill.fillType = c.type;
        fill.image = &ring;
        // Keeps the order of `cases`, since the checks below pair the two by index.
        fills.push_back(&fill);
    }
    Frame();
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fills[i]->image->fillAmount(), cases[i].first);
    }
    Complete(2, 1);
    // Switching the shared parent off and on shows all the rings again within one frame, which is
    // what sets off a new count.
    buttons.SetActive(false);
    buttons.SetActive(true);
    EXPECT_FLOAT_EQ(fills[0]->image->fillAmount(), cases[0].first)
        << "counted at the end of the frame, once the frame's completions are in";
    Frame();
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fills[i]->image->fillAmount(), cases[i].later);
    }
}

}  // namespace
}  // namespace screenstest
