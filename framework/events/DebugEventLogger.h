#pragma once

#include <string_view>

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventLogger.h"
#include "framework/events/NotifyEvent.h"
#include "platform/engine/Component.h"

namespace Kestrow::Framework::Events {

// Writes one line to the engine's information log for every bus operation, for watching
// the bus while the game runs: "Notified OnJump with args: Arg 0: 1". Joins the bus's
// loggers when it starts and leaves them when it is destroyed (without bringing a bus to
// life at exit). A list that is absent (a peek or dequeue of an empty queue) reads
// "none".
class DebugEventLogger final : public engine::Component, public GameEventLogger {
  public:
    void Start() override;
    void OnDestroy() override;

    void LogNotification(std::string_view eventName, const GameEventArgs& args) override;
    void LogSubscription(std::string_view eventName, const NotifyEvent& notifyEvent) override;
    void LogUnsubscription(std::string_view eventName, const NotifyEvent& notifyEvent) override;
    void LogEnqueue(std::string_view eventName, const GameEventArgs& args) override;
    void LogDequeueFirst(std::string_view eventName, const GameEventArgs* args) override;
    void LogDequeueLast(std::string_view eventName, const GameEventArgs* args) override;
    void LogDequeueAll(std::string_view eventName) override;
    void LogPeekFirst(std::string_view eventName, const GameEventArgs* args) override;
    void LogPeekLast(std::string_view eventName, const GameEventArgs* args) override;
    void LogRemoveFirst(std::string_view eventName) override;
    void LogEmptyQueue(std::string_view eventName) override;
};

}  // namespace Kestrow::Framework::Events
