#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/ui/ConfettiBurst.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ResultCard.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/NativeDialog.h"
#include "tests/scenes/menus/MenuSceneFixture.h"

namespace Kestrow::Pelloran::Scenes::Menus {
namespace {

using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
namespace Names = Framework::Events::EventNames;

// Seconds for a screen to come in or go out, with room to spare.
constexpr double kTransition = 0.8;
// Seconds a run may take to end by itself when nobody taps, with the pull-out and the reset.
constexpr double kRunBudget = 40.0;
constexpr double kStep = 0.25;

// The end of endless runs in the real game scene, as a player meets it: a run is played from
// the main menu's Play, the character is left to fall, and the end-of-run chain brings the
// card.
class ResultCardTest : public MenuSceneFixture {
  protected:
    UI::ResultCard& card() { return *menus().highScore.card; }
    UI::MainMenu& mainMenu() { return *menus().mainMenu.menu; }
    static Gameplay::GameManager& run() { return *Gameplay::GameManager::instance; }
    bool CardShown() { return menus().highScore.screen->activeInHierarchy(); }

    // Play, with the best so far `best`; the run scores `score` (what it scores by itself
    // while nobody taps comes on top), then the character is left to die.
    void PlayRunScoring(int score, int best) {
        engine::Prefs::SetInt(Gameplay::RunScore::kHighScoreKey, best);
        ASSERT_TRUE(Tap("Play"));
        Play(kTransition);
        ASSERT_TRUE(run().gameStarted);
        Gameplay::RunScore::instance->SetScore(score);
        WaitForTheCard();
    }

    void WaitForTheCard() {
        for (double waited = 0.0; waited < kRunBudget && !CardUp(); waited += kStep) {
            Play(kStep);
        }
        ASSERT_TRUE(CardUp()) << "no card " << kRunBudget << " s after the run started";
        Play(kTransition);
    }

    // Shown and done moving: a player can tap it.
    bool CardUp() { return CardShown() && !card().isAnimating; }

    std::string Heading() { return menus().highScore.heading->text(); }
    static std::string Translated(const char* term) {
        return localization::LocalizationManager::Translate(term);
    }
};

TEST_F(ResultCardTest, TheCardTellsANewBestFromAnyOtherRun) {
    struct Case {
        const char* what;
        int score;
        int best;
        bool newBest;
    };
    const std::vector<Case> cases{
        {"a run above the best", 250, 100, true},
        {"a run below the best", 40, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio::RecordingAudioBackend* sounds = audio::Audio::Recording();
        ASSERT_NE(sounds, nullptr);
        sounds->Clear();
        PlayRunScoring(c.score, c.best);
        const int scored = engine::Prefs::GetInt(Gameplay::RunScore::kScoreKey, -1);
        ASSERT_GE(scored, c.score);
        EXPECT_FALSE(mainMenu().isOpen) << "the card comes before the menu";
        EXPECT_EQ(menus().highScore.value->text(), std::to_string(scored));
        EXPECT_EQ(menus().highScore.best->text(), std::to_string(c.newBest ? scored : c.best));
        EXPECT_EQ(card().showsNewBest(), c.newBest);
        EXPECT_EQ(Heading(), Translated(c.newBest ? "new highscore" : "Score"));
        EXPECT_EQ(menus().highScore.badge->activeInHierarchy(), c.newBest);
        EXPECT_EQ(sounds->CountOf(UI::ResultCard::kNewBestSound) > 0, c.newBest)
            << "the chime only for a new best";
        // The scene gives the run its coin, so the card tells what the run picked up.
        EXPECT_TRUE(menus().highScore.earnedRow->activeInHierarchy());
        EXPECT_EQ(menus().highScore.earned->text(),
                  "+" + std::to_string(Gameplay::Player::Instance->currencyCount));
        ASSERT_TRUE(Tap("CloseHighScore"));
        Play(kTransition);
    }
}

// A new best throws the confetti from the badge once the card is up; it is gone a moment
// later, and the card after an ordinary run stays calm.
TEST_F(ResultCardTest, ConfettiFliesOnlyForANewBest) {
    UI::ConfettiBurst& confetti = *menus().highScore.confetti;
    const auto slipsShown = [&confetti] {
        int shown = 0;
        for (const UI::ConfettiBurst::Piece& piece : confetti.pieces) {
            shown += piece.rect->gameObject().activeInHierarchy() ? 1 : 0;
        }
        return shown;
    };
    engine::Prefs::SetInt(Gameplay::RunScore::kHighScoreKey, 10);
    ASSERT_TRUE(Tap("Play"));
    Play(kTransition);
    Gameplay::RunScore::instance->SetScore(500);
    for (double waited = 0.0; waited < kRunBudget && !CardShown(); waited += kStep) {
        Play(kStep);
    }
    ASSERT_TRUE(CardShown());
    EXPECT_TRUE(confetti.isPlaying());
    EXPECT_EQ(slipsShown(), 0) << "the shower waits for the card to arrive";
    Play(static_cast<double>(card().screenTransitionInDuration) + kStep);
    EXPECT_EQ(slipsShown(), static_cast<int>(confetti.pieces.size()));
    Play(static_cast<double>(confetti.lifetime) + kStep);
    EXPECT_FALSE(confetti.isPlaying());
    EXPECT_EQ(slipsShown(), 0) << "every slip is put away";

    ASSERT_TRUE(Tap("Retry"));
    engine::Prefs::SetInt(Gameplay::RunScore::kHighScoreKey, 100000);
    WaitForTheCard();
    EXPECT_FALSE(card().showsNewBest());
    EXPECT_FALSE(confetti.isPlaying());
    EXPECT_EQ(slipsShown(), 0);
}

TEST_F(ResultCardTest, RetryStartsTheNextRunWithOneTapThatDoesNotJump) {
    engine::GameObject& pause = *FindAnywhere("Pause");
    PlayRunScoring(30, 1000);
    EXPECT_FALSE(pause.activeInHierarchy()) << "the in-run pieces go while the card is up";
    ASSERT_TRUE(Tap("Retry"));
    EXPECT_TRUE(pause.activeInHierarchy()) << "and come back with the run";
    EXPECT_TRUE(run().gameStarted) << "one tap starts the run";
    EXPECT_TRUE(run().isEndless());
    Play(kTransition);
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(mainMenu().isOpen) << "the menu is not passed through";
    EXPECT_EQ(Gameplay::Player::Instance->jumpCount, 0) << "the tap on Retry is not a jump";
    EXPECT_EQ(Gameplay::RunScore::instance->Score(), 0) << "the run starts from nothing";
    // Ended by Retry, the chain never reached the links that bring the menu back; the next
    // run's end brings the card again.
    WaitForTheCard();
    EXPECT_FALSE(mainMenu().isOpen);
}

TEST_F(ResultCardTest, MenuAndTheBackKeyGoBackToTheMainMenu) {
    struct Case {
        const char* what;
        bool byBackKey;
    };
    for (const Case c : {Case{"Menu", false}, Case{"the back key", true}}) {
        SCOPED_TRACE(c.what);
        PlayRunScoring(20, 1000);
        if (c.byBackKey) {
            input().BackNextFrame();
            Play(kTransition);
        } else {
            ASSERT_TRUE(Tap("CloseHighScore"));
            Play(kTransition);
        }
        EXPECT_FALSE(CardShown());
        EXPECT_TRUE(mainMenu().isOpen);
        EXPECT_FALSE(run().gameStarted);
        EXPECT_FALSE(services::NativeDialog::IsShowing()) << "no quit question on the way";
    }
}

// The card's middle: the longest run of perfect landings, not the last; a new run starts
// from none.
TEST_F(ResultCardTest, TheStreakShownIsTheRunsLongest) {
    ASSERT_TRUE(Tap("Play"));
    Play(kTransition);
    Gameplay::Player& player = *Gameplay::Player::Instance;
    struct Landing {
        int landingsInARow;
        int longest;
    };
    // The player's count holds the landing that started a streak too.
    for (const Landing landing : {Landing{2, 1}, Landing{5, 4}, Landing{3, 4}, Landing{6, 5}}) {
        player.PerfectJumpTotal = landing.landingsInARow;
        GameEventManager::Instance().Notify(Names::OnPerfectJump, GameEventArgs{1});
        EXPECT_EQ(card().longestStreak(), landing.longest);
    }
    player.PerfectJumpTotal = 0;
    WaitForTheCard();
    EXPECT_EQ(menus().highScore.streak->text(), "×5");
    ASSERT_TRUE(Tap("Retry"));
    EXPECT_EQ(card().longestStreak(), 0) << "a new run starts from no streak";
}

// What the run earned shows only while currency is on (the cohort's switch and a pickup to
// pick up).
TEST_F(ResultCardTest, TheEarnedRowShowsOnlyWithCurrency) {
    run().currencyEnabled = true;
    run().currencyObject = std::make_shared<engine::SceneTemplate>(
        "Coin", [](engine::GameObject* parent) -> engine::GameObject& {
            return engine::CreateGameObject("Coin", parent);
        });
    ASSERT_TRUE(Tap("Play"));
    Play(kTransition);
    Gameplay::Player::Instance->currencyCount = 7;
    WaitForTheCard();
    EXPECT_TRUE(menus().highScore.earnedRow->activeInHierarchy());
    EXPECT_EQ(menus().highScore.earned->text(), "+7");
    const auto* card = menus().highScore.earnedRow->parent();
    const float withRow = card->GetComponent<engine::ui::RectTransform>()->sizeDelta().y;
    ASSERT_TRUE(Tap("CloseHighScore"));
    Play(kTransition);
    run().currencyEnabled = false;
    ASSERT_TRUE(Tap("Play"));
    WaitForTheCard();
    EXPECT_FALSE(menus().highScore.earnedRow->activeInHierarchy());
    EXPECT_LT(card->GetComponent<engine::ui::RectTransform>()->sizeDelta().y, withRow)
        << "without the row the card leaves no gap";
}

// The end-of-run chain in order: the card first (nothing after it has run while it shows),
// then, from Menu, the link that brings the main menu back. A run given up from the pause
// menu carries nothing to show and goes straight to the menu.
TEST_F(ResultCardTest, TheChainRunsTheCardBeforeTheMenuAndSkipsItForAQuitRun) {
    PlayRunScoring(60, 1000);
    EXPECT_FALSE(mainMenu().isOpen);
    ASSERT_TRUE(Tap("CloseHighScore"));
    Play(kTransition);
    EXPECT_TRUE(mainMenu().isOpen) << "Menu hands the chain on to the end screen";

    ASSERT_TRUE(Tap("Play"));
    Play(kTransition);
    ASSERT_TRUE(Tap("Pause"));
    Play(kTransition);
    ASSERT_TRUE(Tap("QuitRun"));
    for (double waited = 0.0; waited < kRunBudget && !mainMenu().isOpen; waited += kStep) {
        Play(kStep);
        EXPECT_FALSE(CardShown()) << "a quit run has no card";
    }
    EXPECT_TRUE(mainMenu().isOpen);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes::Menus
