#pragma once

namespace engine {

// The game's view of the current engine's clocks (all in seconds).
//
// - `time`, `deltaTime`: the scaled game clock. During physics steps (FixedUpdate, the
//   physics step, contact messages and sequences waiting for a step) they read the step's
//   own values: `fixedTime` and `fixedDeltaTime`.
// - `unscaledTime`, `unscaledDeltaTime`: the same clock at time scale 1. Like the scaled
//   clock, a frame counts at most `maximumDeltaTime`.
// - `realtimeSinceStartup`: real seconds since the engine started, read live from its
//   clock; never clamped.
// - `timeScale`: 1 is normal speed, 0 pauses scaled time (frames still run, deltaTime 0).
//
// Without an engine the getters answer the defaults and the setters log and do nothing.
// Main thread only.
class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int frameCount();
    static bool inFixedTimeStep();

    static float fixedDeltaTime();
    // Takes effect from the next physics step; zero, negative or non-finite values are
    // refused with a log line.
    static void SetFixedDeltaTime(float seconds);

    static float timeScale();
    // Negative scales are clamped to 0 with a log line; non-finite ones are refused.
    static void SetTimeScale(float scale);

    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    static int maximumFixedStepsPerFrame();
    static void SetMaximumFixedStepsPerFrame(int steps);
};

}  // namespace engine
