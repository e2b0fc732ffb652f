#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventLogger.h"
#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events::Testing {

// A logger that writes each call it is told as one line, "<tag> <Operation> <event>
// [<args or method>] [{<state>}]", into a journal it may share with handlers, so that a
// test reads the order of logger calls and handler calls together. `state`, when set,
// describes whatever the test wants to see as it was at the moment of telling.
class RecordingEventLogger final : public GameEventLogger {
  public:
    RecordingEventLogger(std::vector<std::string>& sharedJournal, std::string name)
        : journal(sharedJournal), tag(std::move(name)) {}

    std::function<std::string()> state;

    void LogNotification(std::string_view eventName, const GameEventArgs& args) override {
        Write("LogNotification", eventName, args.ArgsToString());
    }
    void LogSubscription(std::string_view eventName, const NotifyEvent& notifyEvent) override {
        Write("LogSubscription", eventName, notifyEvent.Description());
    }
    void LogUnsubscription(std::string_view eventName, const NotifyEvent& notifyEvent) override {
        Write("LogUnsubscription", eventName, notifyEvent.Description());
    }
    void LogEnqueue(std::string_view eventName, const GameEventArgs& args) override {
        Write("LogEnqueue", eventName, args.ArgsToString());
    }
    void LogDequeueFirst(std::string_view eventName, const GameEventArgs* args) override {
        Write("LogDequeueFirst", eventName, Text(args));
    }
    void LogDequeueLast(std::string_view eventName, const GameEventArgs* args) override {
        Write("LogDequeueLast", eventName, Text(args));
    }
    void LogDequeueAll(std::string_view eventName) override {
        Write("LogDequeueAll", eventName, {});
    }
    void LogPeekFirst(std::string_view eventName, const GameEventArgs* args) override {
        Write("LogPeekFirst", eventName, Text(args));
    }
    void LogPeekLast(std::string_view eventName, const GameEventArgs* args) override {
        Write("LogPeekLast", eventName, Text(args));
    }
    void LogRemoveFirst(std::string_view eventName) override {
        Write("LogRemoveFirst", eventName, {});
    }
    void LogEmptyQueue(std::string_view eventName) override {
        Write("LogEmptyQueue", eventName, {});
    }

  private:
    static std::string Text(const GameEventArgs* args) {
        return args != nullptr ? "[" + args->ArgsToString() + "]" : std::string("absent");
    }

    void Write(std::string_view operation, std::string_view eventName, std::string_view detail) {
        std::string line = tag;
        line.append(" ").append(operation).append(" ").append(eventName);
        if (!detail.empty()) {
            line.append(" ").append(detail);
        }
        if (state) {
            line.append(" {").append(state()).append("}");
        }
        journal.push_back(std::move(line));
    }

    std::vector<std::string>& journal;
    std::string tag;
};

}  // namespace Kestrow::Framework::Events::Testing
