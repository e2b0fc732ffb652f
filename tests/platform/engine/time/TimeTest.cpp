/*
 * Runs frames of chosen lengths through the engine and reads back the static Time values: the
 * scaled and unscaled clocks, the limit on long frames and the number of physics steps. Tests on
 * the fixture change settings through Time's setters, which act on the current engine, and then
 * advance with Frame or Frames. A probe counts its FixedUpdate and Update calls, which shows how
 * many steps the frames produced. The last test has no engine, so reads give defaults and settings
 * are dropped.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Time;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;

constexpr float kTolerance = 1e-5f;

class TimeTest : public EngineFixture {};

TEST_F(TimeTest, ScaledAndUnscaledClocksFollowTheTimeScale) {
    Frame(0.1);
    EXPECT_NEAR(Time::deltaTime(), 0.1f, kTolerance);
    EXPECT_NEAR(Time::time(), 0.1f, kTolerance);
    Time::SetTimeScale(0.5f);
    // At half scale, 0.1 s adds 0.05 s to the scaled clock, giving 0.15, and the full 0.1 s to the
    // unscaled one, giving 0.2.
    Frame(0.1);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, kTolerance);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, kTolerance);
    EXPECT_NEAR(Time::time(), 0.15f, kTolerance);
    EXPECT_NEAR(Time::unscaledTime(), 0.2f, kTolerance);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2f, kTolerance);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(TimeTest, TimeScaleZeroPausesScaledTimeButFramesRun) {
    ProbeComponent& probe = CreateProbe("a");
    // One normal frame first, so that the clock is paused at a value other than zero and a reset
    // would be noticed.
    Frame();
    Time::SetTimeScale(0.0f);
    const float pausedAt = Time::time();
    const int fixedBefore = probe.count(ProbeEvent::FixedUpdate);
    Frames(30);
    EXPECT_FLOAT_EQ(Time::time(), pausedAt);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(probe.count(ProbeEvent::FixedUpdate), fixedBefore);
    // One update before the pause and 30 during it.
    EXPECT_EQ(probe.count(ProbeEvent::Update), 31);
    EXPECT_NEAR(Time::unscaledTime(), 31.0f / 60.0f, kTolerance);
}

TEST_F(TimeTest, ALongFrameIsClampedButRealTimeIsNot) {
    Frame(2.0);
    // The limit holds for the unscaled delta too; of the values read here, only
    // realtimeSinceStartup takes in the full 2 s.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), kTolerance);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, kTolerance);

    Time::SetMaximumDeltaTime(0.05f);
    Frame(1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST_F(TimeTest, PhysicsStepsPerFrameAreCappedAndTheExcessDropped) {
    ProbeComponent& probe = CreateProbe("a");
    Time::SetMaximumFixedStepsPerFrame(4);
    Frame(10.0 / 60.0);  // ten steps' worth
    EXPECT_EQ(probe.count(ProbeEvent::FixedUpdate), 4);
    // The dropped six are not carried into the next frame.
    Frame();
    // Four steps plus one. Had the six been kept, this frame would have had seven due, run four of
    // them and brought the count to 8.
    EXPECT_EQ(probe.count(ProbeEvent::FixedUpdate), 5);
}

// The expected count is timeScale * frames * frameSeconds / fixedDeltaTime. At scale 2, 60 frames
// of 1/60 s make 2 s of scaled time, which is 120 steps of 1/60 s.
struct StepCase {
    float timeScale;
    float fixedDeltaTime;
    int frames;
    double frameSeconds;
    int expectedSteps;
};

// Step and frame lengths read as rates: 1/120 s is easier to recognise as 120 Hz.
long Hertz(double seconds) {
    // Rounded because 1.0f / 120.0f is not exact and its inverse is not quite 120. The length must
    // not be zero.
    return std::lround(1.0 / seconds);
}

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << "time scale " << c.timeScale << ", steps at " << Hertz(c.fixedDeltaTime) << " Hz, "
         << c.frames << " frames at " << Hertz(c.frameSeconds) << " Hz, " << c.expectedSteps
         << " steps";
}

class FixedStepCountTest : public EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepCountTest, StepsRunOnTheScaledClock) {
    const StepCase& c = GetParam();
    ProbeComponent& probe = CreateProbe("a");
    // Calls are still counted with recording off, and the log does not grow over the 36000 frames
    // of the longest case.
    probe.recordFrameCalls = false;
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedDeltaTime);
    Frames(c.frames, c.frameSeconds);
    EXPECT_EQ(probe.count(ProbeEvent::FixedUpdate), c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepCountTest,
    ::testing::Values(
        // Slow motion as the game sets it: half speed, half-length steps, one real second.
        StepCase{0.5f, 1.0f / 120.0f, 60, 1.0 / 60.0, 60},
        StepCase{1.0f, 1.0f / 60.0f, 60, 1.0 / 60.0, 60},
        StepCase{2.0f, 1.0f / 60.0f, 60, 1.0 / 60.0, 120},
        StepCase{1.0f, 1.0f / 60.0f, 30, 1.0 / 30.0, 60},
        StepCase{1.0f, 1.0f / 50.0f, 60, 1.0 / 60.0, 50},
        StepCase{0.25f, 1.0f / 240.0f, 60, 1.0 / 60.0, 60},
        StepCase{0.0f, 1.0f / 60.0f, 60, 1.0 / 60.0, 0},
        // Ten minutes of slow motion: no drift between a float step and the double clock.
        StepCase{0.5f, 1.0f / 120.0f, 36000, 1.0 / 60.0, 36000}),
    [](const ::testing::TestParamInfo<StepCase>& step) {
        // Test names must be unique and may hold only letters, digits and underscores, so the time
        // scale goes through NumberName to lose its decimal point. The frame count is what tells
        // the two half-speed cases apart.
        const StepCase& c = step.param;
        return "Scale" + testsupport::NumberName(c.timeScale) + "Steps" +
               std::to_string(Hertz(c.fixedDeltaTime)) + "HzFrames" + std::to_string(c.frames) +
               "At" + std::to_string(Hertz(c.frameSeconds)) + "Hz";
    });

TEST_F(TimeTest, DuringAPhysicsStepTimeReadsTheStep) {
    ProbeComponent& probe = CreateProbe("a");
    std::vector<float> deltas;
    std::vector<bool> inStep;
    probe.On(ProbeEvent::FixedUpdate, [&] {
        deltas.push_back(Time::deltaTime());
        inStep.push_back(Time::inFixedTimeStep());
        EXPECT_FLOAT_EQ(Time::time(), Time::fixedTime());
    });
    probe.On(ProbeEvent::Update, [&] {
        deltas.push_back(Time::deltaTime());
        inStep.push_back(Time::inFixedTimeStep());
    });
    Time::SetFixedDeltaTime(0.01f);
    // 0.025 s holds two whole steps of 0.01 s, which run before Update; the remaining 0.005 s is
    // too short for a third.
    Frame(0.025);
    // These floats are compared exactly, so each delta must be the very value that was set and not
    // a difference of two clock readings.
    EXPECT_EQ(deltas, (std::vector<float>{0.01f, 0.01f, 0.025f}));
    EXPECT_EQ(inStep, (std::vector<bool>{true, true, false}));
}

TEST_F(TimeTest, BadSettingsAreRefusedOrClampedWithALogLine) {
    engine::LogCapture capture;
    Time::SetTimeScale(-2.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(1.5f);
    // A negative scale is clamped to 0, but NaN is refused outright, so the 1.5 set just before
    // stays.
    Time::SetTimeScale(std::nanf(""));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f);
    Time::SetFixedDeltaTime(0.0f);
    Time::SetFixedDeltaTime(-1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
    Time::SetMaximumFixedStepsPerFrame(0);
    EXPECT_EQ(Time::maximumFixedStepsPerFrame(), 10);
    // One warning for each bad value: the negative scale, NaN, the two step lengths and the step
    // limit of 0. The valid 1.5 adds none.
    EXPECT_EQ(capture.Count("Time:", engine::LogLevel::Warning), 5u);
}

TEST(TimeWithoutEngineTest, ReadsDefaultsAndIgnoresSettings) {
    // Asserted because an engine left over from another test would accept the setting and make the
    // rest of this test meaningless.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    engine::LogCapture capture;
    Time::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    // The one refused setting accounts for the line; the four reads above add none.
    EXPECT_EQ(capture.Count("no engine", engine::LogLevel::Warning), 1u);
}

}  // namespace
