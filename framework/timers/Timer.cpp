/*
 * Counts the time left down and tells listeners when it drops below zero. UpdateTimer and
 * UpdateTicks both pass their elapsed time to TakeOff, and both do nothing once the time is up,
 * which keeps completion to a single call. An owner should use one of them per timer: UpdateTimer
 * leaves lastTicks alone, so a later UpdateTicks would take the same time off again.
 */
#include "framework/timers/Timer.h"

#include <cmath>
#include <optional>
#include <utility>

#include "framework/events/EventObject.h"
#include "framework/events/GameEventManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Framework::Timers {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;

// Whole seconds left, never below none: a timer that ran out reads 0:00.
int WholeSeconds(Timer::TimeSpan left) {
    // Rounding down means 0.9 seconds left already reads as 0 although IsUp is still false.
    return left.count() > 0.0 ? static_cast<int>(std::floor(left.count())) : 0;
}

}  // namespace

Timer::Timer(TimeSpan span) : totalTimeSpan(span), timeSpan(span), lastTicks(Ticks()) {}

Timer::Timer(TimeSpan span, std::string requestEvent) : Timer(span) {
    requestTimerEvent = std::move(requestEvent);
    Subscribe();
}

Timer::Timer(TimeSpan span, Clock::time_point continueFromDate, std::string requestEvent)
    : Timer(span) {
    // With a span of 60 seconds, a start 45 seconds ago leaves 15, and one 90 seconds ago leaves
    // -30, so the timer is up from the start.
    timeSpan = span - std::chrono::duration_cast<TimeSpan>(Now() - continueFromDate);
    requestTimerEvent = std::move(requestEvent);
    Subscribe();
}

std::int64_t Timer::Ticks() {
    return Now().time_since_epoch().count();
}

void Timer::Subscribe() {
    if (requestTimerEvent.empty()) {
        return;
    }
    request = Events::EventSubscription::Subscribe(
        requestTimerEvent, Events::NotifyEvent::Bind<&Timer::OnRequest>(*this));
}

void Timer::TakeOff(TimeSpan elapsed) {
    timeSpan -= elapsed;
    if (IsUp()) {
        onTimeCompleted.Invoke();
    }
}

void Timer::UpdateTimer(bool ignoreTimeScale) {
    const float scale = engine::Time::timeScale();
    // Leaving at scale 0 also protects the division below. At scale 0.5, a scaled frame of 0.01
    // counts as 0.02 real seconds.
    if (IsUp() || scale <= 0.0f) {
        return;
    }
    const double frame = engine::Time::deltaTime();
    TakeOff(TimeSpan(ignoreTimeScale ? frame / static_cast<double>(scale) : frame));
}

void Timer::UpdateTicks() {
    if (IsUp()) {
        return;
    }
    const std::int64_t now = Ticks();
    const Clock::duration elapsed(now - lastTicks);
    // Storing the reading makes the next call count only from here.
    lastTicks = now;
    TakeOff(std::chrono::duration_cast<TimeSpan>(elapsed));
}

engine::CallbackList<>::Id Timer::AddListener(std::function<void()> handler) {
    // A late handler runs now because an expired timer does not fire again; the check for an empty
    // handler avoids std::bad_function_call.
    if (IsUp() && handler) {
        handler();
    }
    return onTimeCompleted.AddListener(std::move(handler));
}

void Timer::RemoveListener(engine::CallbackList<>::Id handler) {
    onTimeCompleted.RemoveListener(handler);
}

void Timer::UnsubscribeTimer() {
    request.Reset();
}

int Timer::Hours() const {
    return WholeSeconds(timeSpan) / kSecondsPerHour;
}

int Timer::Minutes() const {
    // The second 60 stands for minutes per hour: 3725 seconds give 62 minutes, which leaves 2
    // after the full hour.
    return WholeSeconds(timeSpan) / kSecondsPerMinute % kSecondsPerMinute;
}

int Timer::Seconds() const {
    return WholeSeconds(timeSpan) % kSecondsPerMinute;
}

void Timer::OnRequest(const void* /*sender*/, const Events::GameEventArgs& args) {
    const std::optional<std::string_view> answer = args.GetString(0);
    if (!answer) {
        engine::Log::Warning("Timer: {} came without the event to answer on", requestTimerEvent);
        return;
    }
    Events::GameEventManager::Instance().Notify(
        *answer, Events::GameEventArgs{Events::EventObject::Borrow(*this)});
}

}  // namespace Kestrow::Framework::Timers
