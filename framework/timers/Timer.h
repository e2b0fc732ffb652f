#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/CallbackList.h"

namespace Kestrow::Framework::Timers {

// A countdown that calls its listeners once when it runs out. Its owner moves it on each
// frame, on the game's clock (UpdateTimer) or on the wall clock (UpdateTicks, which keeps
// counting while the game was away). With a request event name, a screen that wants the
// timer raises that event with the name of the event to answer on, and the timer answers
// with itself. The timer is subscribed by its address, so it stays where it was made.
class Timer {
  public:
    using TimeSpan = std::chrono::duration<double>;
    using Clock = std::chrono::system_clock;

    // The wall clock's reading; tests set their own.
    static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    explicit Timer(TimeSpan span);
    Timer(TimeSpan span, std::string requestEvent);
    // The time left of a countdown of `span` that started at `continueFromDate`.
    Timer(TimeSpan span, Clock::time_point continueFromDate, std::string requestEvent);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() = default;

    // The frame's time off the time left; with `ignoreTimeScale` the frame counts as the
    // real time it took. Nothing moves while the game is paused (time scale 0).
    void UpdateTimer(bool ignoreTimeScale);
    // The wall-clock time since the last reading off the time left.
    void UpdateTicks();

    // Called when the time runs out, or at once when it has already.
    engine::CallbackList<>::Id AddListener(std::function<void()> handler);
    void RemoveListener(engine::CallbackList<>::Id handler);
    void UnsubscribeTimer();

    double TotalTimeSpan() const { return totalTimeSpan.count(); }
    double CurrentTotalSeconds() const { return timeSpan.count(); }
    int Hours() const;
    // The minute and second parts of the time left.
    int Minutes() const;
    int Seconds() const;
    // The time is up once less than nothing is left.
    bool IsUp() const { return timeSpan.count() < 0.0; }

    TimeSpan totalTimeSpan{};
    TimeSpan timeSpan{};
    std::int64_t lastTicks = 0;  // wall-clock ticks of the last reading
    std::string requestTimerEvent;

  private:
    static std::int64_t Ticks();
    void Subscribe();
    void TakeOff(TimeSpan elapsed);
    void OnRequest(const void* sender, const Events::GameEventArgs& args);

    engine::CallbackList<> onTimeCompleted;
    Events::EventSubscription request;
};

}  // namespace Kestrow::Framework::Timers
