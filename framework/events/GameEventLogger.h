#pragma once

#include <string_view>

#include "framework/events/GameEventArgs.h"
#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {

// Watches the bus: a logger added to the bus is told of every operation before the
// operation is carried out (the unsubscriptions are told only when they empty a list; see
// GameEventManager). An absent list (a peek or dequeue of an empty queue) arrives as
// nullptr. A logger must not add or remove loggers while it is being told.
//
// A logger that goes while still added is forgotten by the bus instance, if there is one,
// however many times it was added, so the bus never calls a logger that no longer exists.
class GameEventLogger {
  public:
    GameEventLogger() = default;
    GameEventLogger(const GameEventLogger&) = delete;
    GameEventLogger& operator=(const GameEventLogger&) = delete;
    virtual ~GameEventLogger();

    virtual void LogNotification(std::string_view eventName, const GameEventArgs& args) = 0;
    virtual void LogSubscription(std::string_view eventName, const NotifyEvent& notifyEvent) = 0;
    virtual void LogUnsubscription(std::string_view eventName, const NotifyEvent& notifyEvent) = 0;
    virtual void LogEnqueue(std::string_view eventName, const GameEventArgs& args) = 0;
    virtual void LogDequeueFirst(std::string_view eventName, const GameEventArgs* args) = 0;
    virtual void LogDequeueLast(std::string_view eventName, const GameEventArgs* args) = 0;
    virtual void LogDequeueAll(std::string_view eventName) = 0;
    virtual void LogPeekFirst(std::string_view eventName, const GameEventArgs* args) = 0;
    virtual void LogPeekLast(std::string_view eventName, const GameEventArgs* args) = 0;
    virtual void LogRemoveFirst(std::string_view eventName) = 0;
    virtual void LogEmptyQueue(std::string_view eventName) = 0;
};

}  // namespace Kestrow::Framework::Events
