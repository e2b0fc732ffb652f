/*
 * Plays runs to their end on the menu screens and checks what the last link of the "OnGameEnd"
 * chain brings back. The fixture puts up the main menu and the level select; a test adds its links
 * to a game object and runs a frame to start them, PlayRun leaves the screens as a run would, and
 * EndRun sends the event. Where a test counts events or log lines, it starts counting between
 * PlayRun and EndRun, so that it sees the end of the run alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/ui/CharacterUnlockStarter.h"
#include "game/ui/EndGameEvent.h"
#include "platform/engine/Log.h"
#include "tests/game/ui/ScreensFixture.h"
#include "tests/support/EventCounter.h"

namespace screenstest {
namespace {

namespace Names = Kestrow::Framework::Events::EventNames;
using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Pelloran::UI::CharacterUnlockStarter;
using Kestrow::Pelloran::UI::EndGameEvent;

// No RateUs exists in these tests, so a call for it shows up as this warning. Counting it tells
// EndGameEvent, which asks after an endless run, from CharacterUnlockStarter, which does not.
constexpr const char* kRateUsWarning = "Tried to call RateUs, but no instance of RateUs exists!";

// The end of a run as the run controller ends it: the chain "OnGameEnd" started afresh with
// its one argument, after a preset level or an endless run.
class EndGameEventTest : public ScreensFixture {
  protected:
    EndGameEventTest() {
        BuildMainMenu();
        BuildLevelSelect();
        // The main menu opens by itself on its first frame, so a test begins with it up.
        Frame();
    }

    // The screens as a run leaves them: the main menu gone; after a preset level the level
    // select gone and the in-level pieces up.
    void PlayRun(Gameplay::GameMode mode, bool menuStaysOpen) {
        run->gameMode = mode;
        if (!menuStaysOpen) {
            menu->Close();
        }
        // A mode other than Standard is a preset level, entered from the level select: that screen
        // has to be open and settled before OnLevelStart can close it.
        if (mode != Gameplay::GameMode::Standard) {
            select->OpenMenu();
            Frames(30);
            select->OnLevelStart();
        }
        // One second at 60 frames a second. A closing menu keeps isOpen true until its animations
        // have run out, so a run ended sooner would find it still open.
        Frames(60);
    }

    static void EndRun() {
        GameEventManager::Instance().NotifyWithPriority(Names::OnGameEnd, GameEventArgs{1}, true);
    }
};

TEST_F(EndGameEventTest, EachLastLinkBringsBackTheScreenTheRunCameFrom) {
    enum class Link { EndGame, CharacterUnlock };
    struct Case {
        const char* name;
        Link link;
        Gameplay::GameMode mode;
        bool menuStaysOpen;
        bool promptOwed;
        int menuOpenings;
        bool levelSelectShown;
        bool inLevelShown;
        bool rateUsAsked;
    };
    // The two links differ in two ways. With the menu already open, EndGameEvent announces no
    // opening (0) while CharacterUnlockStarter opens it again (1). After a preset level both show
    // the level select, but CharacterUnlockStarter leaves the in-level pieces up.
    const Case cases[] = {
        {"endless run", Link::EndGame, Gameplay::GameMode::Standard, false, false, 1, false, false,
         true},
        {"endless run, menu already open", Link::EndGame, Gameplay::GameMode::Standard, true, false,
         0, false, false, true},
        {"preset level", Link::EndGame, Gameplay::GameMode::HighSpeed, false, false, 0, true, false,
         false},
        {"unlock link, endless run", Link::CharacterUnlock, Gameplay::GameMode::Standard, false,
         false, 1, false, false, false},
        {"unlock link, menu already open", Link::CharacterUnlock, Gameplay::GameMode::Standard,
         true, false, 1, false, false, false},
        {"unlock link, preset level", Link::CharacterUnlock, Gameplay::GameMode::Fireball, false,
         false, 0, true, true, false},
        // With no character left to unlock, a completed challenge changes nothing.
        {"unlock link, prompt owed, endless run", Link::CharacterUnlock,
         Gameplay::GameMode::Standard, false, true, 1, false, false, false},
        {"unlock link, prompt owed, preset level", Link::CharacterUnlock,
         Gameplay::GameMode::SlowMotion, false, true, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& links = engine::CreateGameObject("EndOfRun");
        CharacterUnlockStarter* unlock = nullptr;
        if (c.link == Link::EndGame) {
            links.AddComponent<EndGameEvent>();
        } else {
            unlock = &links.AddComponent<CharacterUnlockStarter>();
        }
        // The link has to be started before anything is notified, or it would miss the event.
        Frame();
        if (c.promptOwed) {
            GameEventManager::Instance().Notify(Names::OnChallengeCompleted,
                                                GameEventArgs{1, 0, 0, 1});
            // Only cases with Link::CharacterUnlock may set promptOwed: `unlock` is null for the
            // others.
            EXPECT_TRUE(unlock->OpenPrompt);
        }
        PlayRun(c.mode, c.menuStaysOpen);
        testsupport::EventCounter opened(Names::OnMenuOpened);
        engine::LogCapture capture;
        EndRun();
        // No frame runs after EndRun, so the link must have acted within the notification itself.
        EXPECT_EQ(opened.count(), c.menuOpenings);
        EXPECT_EQ(menu->isOpen, c.mode == Gameplay::GameMode::Standard);
        EXPECT_EQ(screen->activeSelf(), c.levelSelectShown);
        EXPECT_EQ(inLevel->activeSelf(), c.inLevelShown);
        EXPECT_EQ(capture.Count(kRateUsWarning, engine::LogLevel::Warning),
                  c.rateUsAsked ? 1U : 0U);

        // Back to the main menu for the next case.
        engine::Destroy(links);
        select->CloseMenu();
        // Put away by hand, since CharacterUnlockStarter leaves these pieces up after a preset
        // level.
        inLevel->SetActive(false);
        menu->Open();
        Frames(60);
    }
}

TEST_F(EndGameEventTest, OfTwoLinksOfOnePriorityOnlyTheFirstStartedIsCalled) {
    struct Case {
        const char* name;
        bool endGameFirst;
    };
    for (const Case c : {Case{"end screen first", true}, Case{"unlock starter first", false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& links = engine::CreateGameObject("EndOfRun");
        if (c.endGameFirst) {
            links.AddComponent<EndGameEvent>();
            links.AddComponent<CharacterUnlockStarter>();
        } else {
            links.AddComponent<CharacterUnlockStarter>();
            links.AddComponent<EndGameEvent>();
        }
        Frame();
        PlayRun(Gameplay::GameMode::Standard, false);
        testsupport::EventCounter opened(Names::OnMenuOpened);
        engine::LogCapture capture;
        EndRun();
        // The two checks cover both orders. Were both links called with the end screen first, the
        // starter would open the menu a second time; with the starter first, the end screen would
        // find the menu open and add no opening, but its RateUs warning would give it away.
        EXPECT_EQ(opened.count(), 1) << "one link, one opening";
        EXPECT_EQ(capture.Count(kRateUsWarning, engine::LogLevel::Warning),
                  c.endGameFirst ? 1U : 0U);
        engine::Destroy(links);
        Frame();
    }
}

TEST_F(EndGameEventTest, AnUnlockStarterWithNothingToUnlockCanLeaveTheEndToTheEndScreen) {
    engine::GameObject& links = engine::CreateGameObject("EndOfRun");
    // Added first, so the starter is the link that gets called; the end screen then has its turn
    // only if the starter hands on.
    links.AddComponent<CharacterUnlockStarter>().handsOnWhenNothingToUnlock = true;
    links.AddComponent<EndGameEvent>();
    Frame();
    for (const Gameplay::GameMode mode :
         {Gameplay::GameMode::Standard, Gameplay::GameMode::Fireball}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlayRun(mode, false);
        testsupport::EventCounter opened(Names::OnMenuOpened);
        engine::LogCapture capture;
        EndRun();
        // Leaves a second for a late opening to be counted as well.
        Frames(60);
        EXPECT_EQ(capture.Count(kRateUsWarning, engine::LogLevel::Warning),
                  mode == Gameplay::GameMode::Standard ? 1U : 0U)
            << "the end screen had its turn";
        if (mode == Gameplay::GameMode::Standard) {
            EXPECT_EQ(opened.count(), 1) << "one opening of the main menu";
            EXPECT_TRUE(menu->isOpen);
        } else {
            EXPECT_EQ(opened.count(), 0);
            EXPECT_TRUE(select->content->activeInHierarchy()) << "a level ends at its select";
        }
    }
}

// A link before them that hands on, as the high-score screen does when it has nothing to
// show.
class HandsOn {
  public:
    HandsOn()
        : subscription_(Kestrow::Framework::Events::EventSubscription::SubscribeWithPriority(
              Names::OnGameEnd,
              Kestrow::Framework::Events::NotifyEvent::Bind<&HandsOn::OnGameEnd>(*this), 1)) {}
    int called = 0;
    // Counts before handing on, so `called` is the number of times the chain came to this link.
    void OnGameEnd(const void*, const GameEventArgs& args) {
        ++called;
        // Passes false where EndRun passes true: the chain goes on past this link with the same
        // arguments instead of starting afresh.
        GameEventManager::Instance().NotifyWithPriority(Names::OnGameEnd, args, false);
    }

  private:
    Kestrow::Framework::Events::EventSubscription subscription_;
};

TEST_F(EndGameEventTest, TheChainReachesTheLastLinkAfterEveryRun) {
    engine::CreateGameObject("EndOfRun").AddComponent<EndGameEvent>();
    HandsOn highScore;
    Frame();
    // More than one run, because a chain that did not start afresh would serve the first run and
    // then pass this link by: after three runs `called` must be 3.
    for (int runs = 1; runs <= 3; ++runs) {
        SCOPED_TRACE(runs);
        PlayRun(Gameplay::GameMode::Standard, false);
        ASSERT_FALSE(menu->isOpen);
        EndRun();
        EXPECT_EQ(highScore.called, runs);
        EXPECT_TRUE(menu->isOpen) << "every run ends in the main menu";
    }
}

}  // namespace
}  // namespace screenstest
