/*
 * Turns bus callbacks into single formatted lines. Those that carry an argument list go through
 * InfoWithArgs, which builds the text on demand; the others call the log directly with the event
 * name and, for subscriptions, the handler's description. Start hands the bus a reference to this
 * very component, so OnDestroy has to take it back before the object goes.
 */
#include "framework/events/DebugEventLogger.h"

#include <string>

#include <fmt/format.h>

#include "framework/events/GameEventManager.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::Events {
namespace {

// The args text is built only while the log is on; the release build runs with it off.
void InfoWithArgs(fmt::format_string<std::string_view, const std::string&> format,
                  std::string_view eventName, const GameEventArgs* args) {
    if (engine::Log::IsEnabled()) {
        const std::string text = args != nullptr ? args->ArgsToString() : std::string("none");
        // The format is checked against the two argument types where a caller writes the literal,
        // then used at run time through vformat. make_format_args keeps references, so `text` has
        // to be a named local that lives until the call returns.
        engine::Log::Info(fmt::vformat(format, fmt::make_format_args(eventName, text)));
    }
}

}  // namespace

void DebugEventLogger::Start() {
    GameEventManager::Instance().AddLogger(*this);
}

void DebugEventLogger::OnDestroy() {
    if (GameEventManager::InstanceExists()) {
        GameEventManager::Instance().RemoveLogger(*this);
    }
}

void DebugEventLogger::LogNotification(std::string_view eventName, const GameEventArgs& args) {
    InfoWithArgs("Notified {} with args: {}", eventName, &args);
}

void DebugEventLogger::LogSubscription(std::string_view eventName, const NotifyEvent& notifyEvent) {
    // Description() is evaluated before the log is called, so its cost is paid even while the log
    // is off.
    engine::Log::Info("Subscribed to {} by: {}", eventName, notifyEvent.Description());
}

void DebugEventLogger::LogUnsubscription(std::string_view eventName,
                                         const NotifyEvent& notifyEvent) {
    engine::Log::Info("Unsubscribed from {} by: {}", eventName, notifyEvent.Description());
}

void DebugEventLogger::LogEnqueue(std::string_view eventName, const GameEventArgs& args) {
    InfoWithArgs("Event {} queued with args: {}", eventName, &args);
}

void DebugEventLogger::LogDequeueFirst(std::string_view eventName, const GameEventArgs* args) {
    InfoWithArgs("Event {} dequeued first item with args: {}", eventName, args);
}

void DebugEventLogger::LogDequeueLast(std::string_view eventName, const GameEventArgs* args) {
    InfoWithArgs("Event {} dequeued last item with args: {}", eventName, args);
}

void DebugEventLogger::LogDequeueAll(std::string_view eventName) {
    engine::Log::Info("Event {} dequeued all items", eventName);
}

void DebugEventLogger::LogPeekFirst(std::string_view eventName, const GameEventArgs* args) {
    InfoWithArgs("Event {} peeked first item with args: {}", eventName, args);
}

void DebugEventLogger::LogPeekLast(std::string_view eventName, const GameEventArgs* args) {
    InfoWithArgs("Event {} peeked last item with args: {}", eventName, args);
}

void DebugEventLogger::LogRemoveFirst(std::string_view eventName) {
    engine::Log::Info("Event {} removed first item", eventName);
}

// The line says "removed" where LogDequeueAll says "dequeued", which keeps the two operations
// apart in the log.
void DebugEventLogger::LogEmptyQueue(std::string_view eventName) {
    engine::Log::Info("Event {} removed all queued items", eventName);
}

}  // namespace Kestrow::Framework::Events
