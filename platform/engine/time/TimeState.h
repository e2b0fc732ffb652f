#pragma once

namespace engine {

// The engine's clocks for the current frame. Engine::Tick is the only writer; game code
// reads them through Time. Seconds throughout; doubles inside so that long sessions do not
// lose precision, floats where the game reads them.
struct TimeState {
    // One physics step per 1/60 s of scaled time: the game's swing and jump curves are
    // tuned for it, and the run controller lowers it for slow motion.
    static constexpr float kDefaultFixedDeltaTime = 1.0f / 60.0f;
    // A frame longer than this (a hitch, a debugger stop, the window dragged) advances the
    // game clocks by this much only, so the tower does not jump ahead.
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
    // Physics steps per frame at most; the rest of a long frame's scaled time is dropped
    // rather than carried, so one slow frame cannot start a spiral of ever longer frames.
    // Ten covers timeScale 3 at 20 frames per second.
    static constexpr int kDefaultMaximumFixedStepsPerFrame = 10;
    // Deadlines and physics steps count as reached this close to them: a microsecond is far
    // below a frame and far above the rounding of frame lengths summed over hours (thirty
    // frames of 1/60 s must make the half second they are).
    static constexpr double kClockTolerance = 1e-6;

    double time = 0.0;             // scaled game clock at the start of this frame
    double unscaledTime = 0.0;     // the same clock at time scale 1 (clamped frames)
    double fixedTime = 0.0;        // scaled time of the latest physics step
    double realtimeAtFrame = 0.0;  // real seconds since the engine started, at this frame
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    float timeScale = 1.0f;
    float maximumDeltaTime = kDefaultMaximumDeltaTime;
    int maximumFixedStepsPerFrame = kDefaultMaximumFixedStepsPerFrame;
    int frameCount = 0;  // frames begun; 1 during the first Tick
    bool inFixedTimeStep = false;
    double fixedAccumulator = 0.0;  // scaled seconds not yet consumed by physics steps
};

}  // namespace engine
