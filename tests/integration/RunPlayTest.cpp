#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/GameMode.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/engine/time/Time.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProbeComponent.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Framework::Events::EventNames::OnJump;

// A bar caught by a landing stops at least this many degrees short of rest, and one left to
// rest ends within kAtRest of it.
constexpr float kClearlyShort = 0.5f;
constexpr float kAtRest = 0.01f;

// How many degrees short of rest a bar's top first reaches under the character's centre.
float TopUnderCharacterDegrees() {
    return std::asin(Level::BarGeometry::kWidth / 2.0f / Level::BarGeometry::kCharacterDistance) *
           180.0f / std::numbers::pi_v<float>;
}

class RunPlayTest : public GameSceneFixture {};

TEST_F(RunPlayTest, BarsTimedFromTheirSwingAreLandedInARow) {
    StartRun();
    constexpr int kLandings = 8;
    for (int i = 0; i < kLandings; ++i) {
        ASSERT_TRUE(LandNextBar()) << "landing " << i + 1;
    }
    EXPECT_TRUE(manager().gameStarted);
    EXPECT_EQ(player().jumpCount, kLandings);
}

// A tap in the air is remembered for jumpQueueTimeout (0.2 s) and jumps again on landing.
struct QueuedTapCase {
    float secondsBeforeLanding;
    bool jumpsAgain;
};

void PrintTo(const QueuedTapCase& c, std::ostream* out) {
    *out << "tap " << c.secondsBeforeLanding << " s before landing "
         << (c.jumpsAgain ? "jumps again" : "is forgotten");
}

class QueuedTapTest : public GameSceneFixture,
                      public ::testing::WithParamInterface<QueuedTapCase> {};

TEST_P(QueuedTapTest, ATapShortlyBeforeLandingJumpsAgainOnlyInsideTheTimeout) {
    const QueuedTapCase c = GetParam();
    StartRun();
    ASSERT_TRUE(LandNextBar());
    // Every level is one bar up, so each jump comes down after the same time.
    const float landing = lastAirTime + engine::Time::fixedDeltaTime();
    EXPECT_NEAR(landing, LandingDelay(), 0.05f);
    ASSERT_TRUE(JumpNextBar());
    const int jumps = player().jumpCount;
    const float tapAt = landing - c.secondsBeforeLanding;
    ASSERT_TRUE(
        RunUntil([&] { return player().jumpTimer + engine::Time::fixedDeltaTime() >= tapAt; }));
    TapNow();
    ASSERT_FALSE(player().canJump()) << "the tap must come while the character is in the air";
    EXPECT_EQ(player().jumpCount, jumps);

    const testsupport::EventCounter heard(OnJump);
    ASSERT_TRUE(RunUntil([&] { return player().canJump() || heard.count() > 0; }));
    EXPECT_EQ(heard.count() > 0, c.jumpsAgain);
    EXPECT_EQ(player().jumpCount, jumps + (c.jumpsAgain ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Timings, QueuedTapTest,
                         ::testing::Values(QueuedTapCase{0.15f, true}, QueuedTapCase{0.25f, false}),
                         [](const ::testing::TestParamInfo<QueuedTapCase>& tap) {
                             return "TapAt" +
                                    testsupport::NumberName(tap.param.secondsBeforeLanding) + "s" +
                                    (tap.param.jumpsAgain ? "Jumps" : "IsForgotten");
                         });

// Where the landing falls against the bar's rest decides the jump: the bar must come in
// beneath the feet and the character must come down on it.
struct LandingTimingCase {
    const char* name;
    float landingBeforeRest;  // seconds; negative lands after the bar has come to rest
    bool survives;
    bool stopsShort;  // the landing catches the bar before its rest angle
};

void PrintTo(const LandingTimingCase& c, std::ostream* out) {
    *out << c.name << ", lands " << std::abs(c.landingBeforeRest)
         << (c.landingBeforeRest < 0.0f ? " s after" : " s before") << " the bar's rest";
}

class LandingTimingTest : public GameSceneFixture,
                          public ::testing::WithParamInterface<LandingTimingCase> {};

TEST_P(LandingTimingTest, TheJumpsTimingAgainstTheSwingDecidesTheLanding) {
    const LandingTimingCase c = GetParam();
    StartRun();
    ASSERT_TRUE(LandNextBar());
    const float landing = lastAirTime + engine::Time::fixedDeltaTime();
    Level::Platform* bar = NextBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(TapWhen([&] { return SecondsUntilRest(*bar) - landing - c.landingBeforeRest; }));

    // A hit ends play at once (the run itself ends after the revive offer's pull-out).
    RunUntil([&] {
        return !player().canUpdate ||
               (bar->IsDestinationReached() && player().canJump() && player().jumpTimer == 0.0f);
    });
    ASSERT_EQ(player().canUpdate, c.survives);
    if (!c.survives) {
        return;
    }
    ASSERT_TRUE(bar->IsDestinationReached());
    // Degrees short of rest on the side the bar came from.
    const float yaw = bar->transform().localEulerAngles().y;
    const float shortBy = (Level::Platform::kRestAngle - yaw) * bar->GetDirection();
    if (c.stopsShort) {
        EXPECT_GT(shortBy, kClearlyShort);
        EXPECT_LT(shortBy, TopUnderCharacterDegrees())
            << "the bar's top must still be under the character";
    } else {
        EXPECT_NEAR(shortBy, 0.0f, kAtRest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timings, LandingTimingTest,
    ::testing::Values(LandingTimingCase{"AfterTheRest", -0.05f, true, false},
                      LandingTimingCase{"OnTheLastOfTheSwing", 0.03f, true, true},
                      LandingTimingCase{"TooEarlyToBeOver", 0.35f, false, false},
                      LandingTimingCase{"TooLateToClear", -0.22f, false, false}),
    [](const ::testing::TestParamInfo<LandingTimingCase>& param) { return param.param.name; });

struct LandingState {
    int activeSequence;
    bool fever;
    int perfectJumps;
    bool cheered;
};

// Stages (3 at +1, 5 at +3): the first landing opens the streak, the next three complete
// stage one, the fourth perfect landing is the first of stage two and brings fever, and the
// sixth landing cheers.
TEST_F(RunPlayTest, APerfectStreakClimbsItsStagesIntoFeverAndCheersOnTheSixthLanding) {
    const std::string cheer = Themes::ThemeBuilder::ThemeString("theme{X}Cheer");
    const std::vector<LandingState> expected{
        {0, false, 0, false}, {0, false, 1, false}, {0, false, 2, false},
        {1, false, 3, false}, {1, true, 4, false},  {1, true, 5, true},
    };
    StartRun();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i + 1);
        ASSERT_TRUE(LandNextBar());
        EXPECT_EQ(player().PerfectJumpActiveSequence, expected[i].activeSequence);
        EXPECT_EQ(player().enableFeverMode, expected[i].fever);
        EXPECT_EQ(player().perfectJumpCount, expected[i].perfectJumps);
        EXPECT_EQ(audio::Audio::Recording()->CountOf(cheer) > 0, expected[i].cheered);
    }
}

TEST_F(RunPlayTest, EachLandingStepsTheCameraUp) {
    StartRun();
    const Gameplay::CameraFollow& camera = *Gameplay::CameraFollow::instance;
    float previous = camera.transform().position().y;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i + 1);
        ASSERT_TRUE(LandNextBar());
        ASSERT_TRUE(JumpNextBar());
        const float now = camera.transform().position().y;
        EXPECT_GT(now, previous);
        previous = now;
        ASSERT_TRUE(RunUntil([&] { return player().canJump(); }));
        ASSERT_TRUE(manager().gameStarted);
    }
}

TEST_F(RunPlayTest, AnEndlessTowerGrowsToStayAheadOfTheCharacter) {
    StartRun();
    const std::size_t initial = chunks().order.size();
    const int ahead = manager().endlessLevelNumber;
    ASSERT_GT(ahead, 0);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(LandNextBar());
        EXPECT_GE(static_cast<int>(chunks().order.size()) - static_cast<int>(chunks().landHeight),
                  ahead);
    }
    EXPECT_GT(chunks().order.size(), initial);
}

// A bar that rests and is then landed on is counted once: the count sizes the camera's tilt and
// the tower's bounds at the end of a run.
TEST_F(RunPlayTest, EachBarAtRestIsCountedOnce) {
    StartRun();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i + 1);
        ASSERT_TRUE(LandNextBar());
        int atRest = 0;
        for (const Level::Platform* bar : chunks().Platforms()) {
            atRest += bar->IsDestinationReached() ? 1 : 0;
        }
        EXPECT_EQ(chunks().currentPlatformsCount, atRest);
    }
}

struct TimeScaleCase {
    Gameplay::GameMode mode;
    float fixedDeltaTime;
    float timeScale;
};

void PrintTo(const TimeScaleCase& c, std::ostream* out) {
    *out << testsupport::GameModeName(c.mode) << ", time scale " << c.timeScale;
}

class TimeScaleTest : public GameSceneFixture,
                      public ::testing::WithParamInterface<TimeScaleCase> {};

// Slow motion halves the game clock and halves the physics step with it, so a frame of real
// time still holds one step.
TEST_P(TimeScaleTest, TheModeSetsTheClockAndThePhysicsStep) {
    const TimeScaleCase c = GetParam();
    manager().gameMode = c.mode;
    manager().UpdateTimeScale(false);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c.fixedDeltaTime);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);

    CreateProbe("steps");
    Frame();
    log.Clear();
    const float before = engine::Time::fixedTime();
    constexpr int kFrames = 60;
    Frames(kFrames);
    const float gameSeconds = c.timeScale * static_cast<float>(kFrames) / 60.0f;
    EXPECT_NEAR(engine::Time::fixedTime() - before, gameSeconds, c.fixedDeltaTime);
    const auto steps = static_cast<float>(log.Count("steps.FixedUpdate"));
    EXPECT_NEAR(steps, gameSeconds / c.fixedDeltaTime, 1.0f);

    manager().UpdateTimeScale(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TimeScaleTest,
    ::testing::Values(TimeScaleCase{Gameplay::GameMode::Standard, 1.0f / 60.0f, 1.0f},
                      TimeScaleCase{Gameplay::GameMode::SlowMotion, 1.0f / 120.0f, 0.5f},
                      TimeScaleCase{Gameplay::GameMode::HighSpeed, 1.0f / 60.0f, 1.5f}),
    [](const ::testing::TestParamInfo<TimeScaleCase>& c) {
        return std::string(testsupport::GameModeName(c.param.mode));
    });

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
