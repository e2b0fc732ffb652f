#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/events/GameEvent.h"
#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventLogger.h"
#include "framework/events/NotifyEvent.h"
#include "framework/events/NotifyStack.h"
#include "framework/utility/SingletonClass.h"

namespace Kestrow::Framework::Events {

// The event bus: one process-wide instance, created on first use and kept until the
// program ends. Events are plain names (exact, case-sensitive); each name has an entry
// (GameEvent) holding its plain subscribers, its priority chain and its queue.
//
// Delivery:
// - Notify calls every plain subscriber present when it begins, in subscription order,
//   each to completion. Subscriptions made or dropped meanwhile count from the next
//   notification; a handler may notify again (the nested notification completes first).
// - NotifyWithPriority advances the event's priority chain by one subscriber (lowest
//   priority first; equal priorities in subscription order). The called subscriber hands
//   on, maybe frames later, with NotifyWithPriority(name, args, false) or NotifyCallback.
// - Enqueue stores an argument list; the Dequeue operations deliver queued lists to the
//   plain subscribers later.
// A handler that throws ends the delivery there and the exception reaches the caller:
// the bus catches nothing.
//
// Entries appear on the first Notify, NotifyWithPriority, NotifyCallback, Enqueue,
// Subscribe or SubscribeWithPriority under a name (notifying a name nobody hears leaves
// an empty entry) and are removed only by the unsubscribe operations, when the entry
// holds nothing any more: no plain subscriber, no priority subscriber, no queued list.
// The other operations answer false (or absent) for a name without an entry and tell no
// logger.
//
// Loggers are told of each operation, in the order they were added, before it is carried
// out; the two unsubscribe operations tell them only when the subscriber removed was the
// last of its kind (for plain subscribers, with the queue empty too).
//
// Main thread only; nothing is locked. A name passed as a string_view is never copied
// except to create an entry, and looking an entry up does not allocate.
class GameEventManager : public Utility::SingletonClass<GameEventManager> {
  public:
    // Public so that a test can have a bus of its own; the game uses Instance().
    GameEventManager() = default;
    ~GameEventManager() = default;
    GameEventManager(const GameEventManager&) = delete;
    GameEventManager& operator=(const GameEventManager&) = delete;

    bool Notify(std::string_view eventName, const GameEventArgs& args);
    bool Notify(std::string_view eventName);
    bool NotifyWithPriority(std::string_view eventName, const GameEventArgs& args,
                            bool isInitialNotify);
    bool NotifyCallback(std::string_view eventName, const GameEventArgs& args);
    bool Enqueue(std::string_view eventName, GameEventArgs args);
    bool Subscribe(std::string_view eventName, const NotifyEvent& notifyEvent);
    bool SubscribeWithPriority(std::string_view eventName, const NotifyEvent& notifyEvent,
                               std::int32_t priority);

    bool DequeueFirst(std::string_view eventName);
    bool DequeueLast(std::string_view eventName);
    bool DequeueAll(std::string_view eventName);
    std::optional<GameEventArgs> PeekFirst(std::string_view eventName);
    std::optional<GameEventArgs> PeekLast(std::string_view eventName);
    bool RemoveFirst(std::string_view eventName);
    bool EmptyQueue(std::string_view eventName);
    bool Unsubscribe(std::string_view eventName, const NotifyEvent& notifyEvent);
    bool UnsubscribeWithPriority(std::string_view eventName, const NotifyEvent& notifyEvent);

    // The same logger may be added twice and is then told twice.
    void AddLogger(GameEventLogger& logger);
    // Removes the first occurrence.
    void RemoveLogger(GameEventLogger& logger);
    // Removes every occurrence: for a logger that is going away.
    void ForgetLogger(const GameEventLogger& logger);

    // The entry under `eventName`, or nullptr; valid until the entry is removed.
    const GameEvent* FindEvent(std::string_view eventName) const;
    std::size_t EventCount() const { return eventDictionary.size(); }
    std::size_t LoggerCount() const { return loggers.size(); }

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    GameEvent* Find(std::string_view eventName);
    GameEvent& FindOrCreate(std::string_view eventName, bool& created);
    void Remove(std::string_view eventName);
    void NotifyPriorityStep(std::string_view eventName, const GameEventArgs& args,
                            bool isInitialNotify);

    // Answers whether any logger was told, so that the caller looks its entry up again
    // rather than trust a pointer across calls into other code.
    template <typename Tell>
    bool TellLoggers(const Tell& tell) {
        for (std::size_t i = 0; i < loggers.size(); ++i) {
            tell(*loggers[i]);
        }
        return !loggers.empty();
    }

    // Not owned: a logger is removed before it goes (GameEventLogger sees to it for the
    // bus instance).
    std::vector<GameEventLogger*> loggers;
    std::unordered_map<std::string, GameEvent, NameHash, std::equal_to<>> eventDictionary;
    NotifyStack notifyStack;
};

}  // namespace Kestrow::Framework::Events
