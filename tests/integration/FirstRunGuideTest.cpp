#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "game/ui/FirstJumpHint.h"
#include "game/ui/PauseMenu.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/time/Time.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Level::Platform;
using UI::FirstJumpHint;

constexpr int kFramesPerSecond = 60;

// A new player's first run, in the fresh data folder of the fixture (no run played before).
class FirstRunGuideTest : public GameSceneFixture {
  protected:
    FirstRunGuideTest() {
        guideFirstRun = true;
        LoadScene(kSeed);
    }

    Platform& FirstBar() const { return *chunks().Platforms().front(); }

    // Stands still for `seconds` of frames; false as soon as the run ends.
    bool Idle(float seconds) {
        const int frames = static_cast<int>(seconds * kFramesPerSecond);
        for (int i = 0; i < frames; ++i) {
            if (!manager().gameStarted) {
                return false;
            }
            Frame();
        }
        return manager().gameStarted;
    }

    // Taps while the first bar holds and plays until the character stands again.
    bool JumpTheHeldBar() {
        if (!RunUntil([&] { return chunks().IsHoldingFirstBar(); })) {
            return false;
        }
        const int jumpsBefore = player().jumpCount;
        TapNow();
        if (player().jumpCount != jumpsBefore + 1) {
            return false;
        }
        return RunUntil([&] { return player().canJump(); }) && manager().gameStarted;
    }
};

// --- The held first bar ---------------------------------------------------------------------

// At both ends of the designer range of swing speeds: the bar waits however long the player
// does, and the tap that releases it makes the jump that clears it.
TEST_F(FirstRunGuideTest, TheFirstBarWaitsForTheFirstTapAndPassesBeneathTheJump) {
    struct SpeedCase {
        const char* name;
        float speed;  // degrees per second
    };
    const SpeedCase cases[] = {{"slowest", 80.0f}, {"fastest", 140.0f}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene(kSeed);
        chunks().lowSpeed = c.speed;
        chunks().highSpeed = c.speed;
        StartRun();
        ASSERT_TRUE(chunks().IsFirstRunGuide());
        ASSERT_TRUE(RunUntil([&] { return chunks().IsHoldingFirstBar(); }));
        Frame();  // the body takes its last turn at the next physics step
        const float heldYaw = FirstBar().CurrentYaw();
        const float secondTimer = chunks().Platforms()[1]->timer;
        ASSERT_TRUE(Idle(10.0f)) << "an idle new player is never knocked off";
        EXPECT_TRUE(chunks().IsHoldingFirstBar());
        EXPECT_FLOAT_EQ(FirstBar().CurrentYaw(), heldYaw);
        EXPECT_FLOAT_EQ(chunks().Platforms()[1]->timer, secondTimer)
            << "the rest of the tower waits with the first bar";
        EXPECT_EQ(player().jumpCount, 0);

        ASSERT_TRUE(JumpTheHeldBar());
        EXPECT_FALSE(chunks().IsHoldingFirstBar());
        EXPECT_TRUE(FirstBar().IsDestinationReached());
        EXPECT_EQ(chunks().landHeight, 1.0f) << "the character came down on the first bar";
        EXPECT_EQ(chunks().Score(), 1);
    }
}

TEST_F(FirstRunGuideTest, AJumpBeforeTheHoldDoesNotReleaseIt) {
    StartRun();
    TapNow();
    ASSERT_EQ(player().jumpCount, 1);
    ASSERT_TRUE(RunUntil([&] { return chunks().IsHoldingFirstBar(); }));
    ASSERT_TRUE(RunUntil([&] { return player().canJump(); }));
    ASSERT_TRUE(Idle(3.0f)) << "the early jump came down in front of the held bar";
    EXPECT_TRUE(chunks().IsHoldingFirstBar());
    ASSERT_TRUE(JumpTheHeldBar());
    EXPECT_EQ(chunks().landHeight, 1.0f);
}

// Once a run has been played, nothing waits: an idle player is knocked off by the first bar.
TEST_F(FirstRunGuideTest, ALaterRunNeitherHoldsNorHints) {
    const testsupport::EventCounter deaths(Framework::Events::EventNames::OnDeath);
    StartRun();
    ASSERT_TRUE(JumpTheHeldBar());
    ASSERT_TRUE(RunUntil([&] { return deaths.count() > 0; })) << "the second bar knocks it off";
    ASSERT_TRUE(RunUntilReset());

    StartRun();
    EXPECT_FALSE(chunks().IsFirstRunGuide());
    ASSERT_TRUE(RunUntil([&] { return deaths.count() > 1; }, 10 * kFramesPerSecond));
    EXPECT_EQ(player().jumpCount, 0);
    EXPECT_EQ(chunks().Score(), 0);
    EXPECT_EQ(FirstJumpHint::instance->alpha(), 0.0f);
}

// --- The hint -------------------------------------------------------------------------------

TEST_F(FirstRunGuideTest, TheHintShowsOnTheFirstBarsAndFadesAfterTheFirstLandings) {
    ASSERT_TRUE(FirstJumpHint::instance);
    const FirstJumpHint& hint = *FirstJumpHint::instance;
    EXPECT_EQ(hint.alpha(), 0.0f) << "nothing on the menu";
    StartRun();
    // On its way in the bar asks nothing yet: a tap now would hop in place.
    ASSERT_TRUE(RunUntil([&] {
        const bool holding = chunks().IsHoldingFirstBar();
        if (!holding) {
            EXPECT_EQ(hint.alpha(), 0.0f) << "the hint came before the bar stopped to wait";
        }
        return holding;
    }));
    ASSERT_TRUE(Idle(FirstJumpHint::kFadeInSeconds + 0.1f));
    EXPECT_EQ(hint.alpha(), 1.0f);
    EXPECT_TRUE(hint.content->activeSelf());

    ASSERT_TRUE(JumpTheHeldBar());
    EXPECT_EQ(hint.alpha(), 1.0f) << "one landing is not yet the first few";
    for (int landing = 1; landing < FirstJumpHint::kLandingsToFade; ++landing) {
        ASSERT_TRUE(LandNextBar());
    }
    ASSERT_TRUE(Idle(FirstJumpHint::kFadeOutSeconds + 0.1f));
    EXPECT_EQ(hint.alpha(), 0.0f);
    EXPECT_FALSE(hint.content->activeSelf());
}

// --- Pause ----------------------------------------------------------------------------------

TEST_F(FirstRunGuideTest, APausedRunTakesNoTapKey) {
    guideFirstRun = false;
    LoadScene(kSeed);
    StartRun();
    ASSERT_TRUE(UI::PauseMenu::instance);
    UI::PauseMenu::instance->OpenMenu();
    for (const engine::Key key : {engine::Key::Space, engine::Key::Enter}) {
        input().KeyNextFrame(key);
        Frame();
        EXPECT_EQ(player().jumpCount, 0);
        EXPECT_FALSE(player().immediateJump) << "nor is a jump remembered for later";
    }
    UI::PauseMenu::instance->CloseMenu();
    input().KeyNextFrame(engine::Key::Space);
    Frame();
    EXPECT_EQ(player().jumpCount, 1) << "the key jumps again once the run goes on";
}

// --- Reading the tower and the flash --------------------------------------------------------

// Drawn, so the look of each bar is chosen: a tower played with the speed-up at its steepest,
// so perfect landings come more than three times a second before the run ends.
class TowerLookTest : public GameSceneFixture {
  protected:
    TowerLookTest() {
        engine::render::RenderWorld::Install(engine(), nullptr);
        LoadScene(kSeed);
        chunks().timescaleIncrease = 0.05f;
        chunks().timescaleRampPlatforms = 0;
    }
};

TEST_F(TowerLookTest, OnlyTheNextBarIsDrawnInFullAndOneLandedBarFlashesAtATime) {
    constexpr int kLandings = 60;
    StartRun();
    int fadedSeen = 0;
    int hiddenSeen = 0;
    std::deque<float> flashStarts;  // real seconds
    std::vector<const Platform*> flashingBefore;
    int mostPerSecond = 0;
    const auto watch = [&] {
        const Platform* next = chunks().NextBar();
        std::vector<const Platform*> flashing;
        for (Platform* bar : chunks().Platforms()) {
            const engine::render::MeshRenderer& look = *bar->meshRenderer;
            if (bar->IsFlashing()) {
                flashing.push_back(bar);
            }
            // A bar below the next one and not yet at rest passes beneath the character.
            const bool inItsTurn = next != nullptr && bar->idx <= next->idx;
            if (inItsTurn || bar->IsDestinationReached() || !look.visible()) {
                hiddenSeen += !inItsTurn && !bar->IsDestinationReached() ? 1 : 0;
                continue;
            }
            EXPECT_TRUE(bar->animating) << "a waiting bar above the next one is not drawn";
            EXPECT_NE(look.sharedMaterial(),
                      next != nullptr ? next->meshRenderer->sharedMaterial() : nullptr)
                << "a bar swinging ahead of its turn is faded";
            ++fadedSeen;
        }
        EXPECT_LE(flashing.size(), 1u);
        for (const Platform* bar : flashing) {
            if (std::find(flashingBefore.begin(), flashingBefore.end(), bar) ==
                flashingBefore.end()) {
                EXPECT_EQ(bar, player().Platforms.back().get()) << "the bar just landed on";
                flashStarts.push_back(engine::Time::unscaledTime());
            }
        }
        flashingBefore = flashing;
        while (!flashStarts.empty() && flashStarts.back() - flashStarts.front() >= 1.0f) {
            flashStarts.pop_front();
        }
        mostPerSecond = std::max(mostPerSecond, static_cast<int>(flashStarts.size()));
    };
    int perfect = 0;
    for (int i = 0; i < kLandings; ++i) {
        const int before = player().perfectJumpCount;
        if (!JumpNextBar()) {
            break;
        }
        RunUntil([&] {
            watch();
            return player().canJump();
        });
        perfect += player().perfectJumpCount - before;
    }
    EXPECT_GT(perfect, 40) << "a long perfect run";
    EXPECT_GT(engine::Time::timeScale(), 2.5f) << "landings came faster than three a second";
    EXPECT_LE(mostPerSecond, 3);
    EXPECT_GT(fadedSeen, 0);
    EXPECT_GT(hiddenSeen, 0);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
