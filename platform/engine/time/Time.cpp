/*
 * Answers reads of the engine's clocks and checks changes to their settings. Values kept per frame
 * come through Read, which falls back to a default TimeState when there is no current engine.
 * Setters validate first and then ask Write for the state, which is null without an engine, so
 * nothing is stored. The live real-time reading bypasses TimeState and asks the engine itself.
 */
#include "platform/engine/time/Time.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

const TimeState& Read() {
    // Stays unmodified, so reads without an engine give 0 for the clocks and the declared defaults
    // for settings, such as a timeScale of 1.
    static const TimeState defaults;
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->time() : defaults;
}

TimeState* Write(const char* setting) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Warning("Time: {} set with no engine running; ignored", setting);
        return nullptr;
    }
    return &engine->time();
}

// Durations the frame divides by or compares against: anything but a positive number of
// seconds would stall or flood the frame, so it is refused.
void SetPositiveSeconds(const char* setting, float seconds, float TimeState::*field) {
    // The finite check also catches NaN, which would slip past `seconds <= 0.0f` because
    // comparisons with NaN are false.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Time: {} {} refused; it must be a positive number of seconds", setting,
                     seconds);
        return;
    }
    if (TimeState* time = Write(setting)) {
        time->*field = seconds;
    }
}

}  // namespace

float Time::deltaTime() {
    const TimeState& time = Read();
    // At normal speed, a frame of 1/30 s with two default steps reads 1/60 inside each step and
    // 1/30 outside them.
    return time.inFixedTimeStep ? time.fixedDeltaTime : time.deltaTime;
}

float Time::unscaledDeltaTime() {
    return Read().unscaledDeltaTime;
}

float Time::time() {
    // Narrowing costs precision in long sessions: at 36000 s, neighbouring floats are about 4 ms
    // apart.
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble() {
    const TimeState& time = Read();
    return time.inFixedTimeStep ? time.fixedTime : time.time;
}

float Time::unscaledTime() {
    return static_cast<float>(Read().unscaledTime);
}

double Time::unscaledTimeAsDouble() {
    return Read().unscaledTime;
}

float Time::fixedTime() {
    return static_cast<float>(Read().fixedTime);
}

float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

double Time::realtimeSinceStartupAsDouble() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->realtimeSinceStartup() : 0.0;
}

int Time::frameCount() {
    return Read().frameCount;
}

bool Time::inFixedTimeStep() {
    return Read().inFixedTimeStep;
}

float Time::fixedDeltaTime() {
    return Read().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    SetPositiveSeconds("fixedDeltaTime", seconds, &TimeState::fixedDeltaTime);
}

float Time::timeScale() {
    return Read().timeScale;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warning("Time: timeScale {} refused; it must be a finite number", scale);
        return;
    }
    // Clamped where other bad values are refused: -0.5 stores 0 and pauses scaled time, while a
    // refused value leaves the old scale in place.
    if (scale < 0.0f) {
        Log::Warning("Time: timeScale {} is negative; clamped to 0", scale);
        scale = 0.0f;
    }
    if (TimeState* time = Write("timeScale")) {
        time->timeScale = scale;
    }
}

float Time::maximumDeltaTime() {
    return Read().maximumDeltaTime;
}

void Time::SetMaximumDeltaTime(float seconds) {
    SetPositiveSeconds("maximumDeltaTime", seconds, &TimeState::maximumDeltaTime);
}

int Time::maximumFixedStepsPerFrame() {
    return Read().maximumFixedStepsPerFrame;
}

void Time::SetMaximumFixedStepsPerFrame(int steps) {
    // A limit below 1 would leave no physics step to run in a frame; refusing it keeps the
    // previous limit.
    if (steps < 1) {
        Log::Warning("Time: maximumFixedStepsPerFrame {} refused; at least 1", steps);
        return;
    }
    if (TimeState* time = Write("maximumFixedStepsPerFrame")) {
        time->maximumFixedStepsPerFrame = steps;
    }
}

}  // namespace engine
