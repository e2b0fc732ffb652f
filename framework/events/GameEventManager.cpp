/*
 * Routes operations on named events to the GameEvent stored under each name and tells the loggers
 * about them. Notifying, enqueuing and subscribing create a missing entry; the other event
 * operations answer false or absent when there is none. Plain notifications and dequeues pass the
 * subscribers through the shared notifyStack, while a priority notification calls at most one
 * handler, and the chain goes on through NotifyCallback. Loggers and handlers may call back into
 * the bus, so the dequeue and removal operations look their entry up again after such calls.
 */
#include "framework/events/GameEventManager.h"

#include <algorithm>
#include <utility>

namespace Kestrow::Framework::Events {
namespace {

// Shared empty list for notifications without arguments, so that handlers still receive a valid
// reference.
const GameEventArgs kNoArgs;

}  // namespace

bool GameEventManager::Notify(std::string_view eventName, const GameEventArgs& args) {
    // Loggers are told before the entry is looked up, so a logger that changes the bus cannot
    // leave a stale reference behind.
    TellLoggers([&](GameEventLogger& logger) { logger.LogNotification(eventName, args); });
    bool created = false;
    FindOrCreate(eventName, created).Notify(args, notifyStack);
    return true;
}

bool GameEventManager::Notify(std::string_view eventName) {
    return Notify(eventName, kNoArgs);
}

// Runs one step of the chain. With A at priority 1 and B at 5, an initial call runs only A, a
// following NotifyCallback runs B, and one more runs nobody. The result is true in each case, so
// it does not show whether a handler was called.
bool GameEventManager::NotifyWithPriority(std::string_view eventName, const GameEventArgs& args,
                                          bool isInitialNotify) {
    TellLoggers([&](GameEventLogger& logger) { logger.LogNotification(eventName, args); });
    NotifyPriorityStep(eventName, args, isInitialNotify);
    return true;
}

// Continues from the cursor. When a handler calls this, the next subscriber runs nested inside it;
// if nobody calls it, the later subscribers are not reached.
bool GameEventManager::NotifyCallback(std::string_view eventName, const GameEventArgs& args) {
    return NotifyWithPriority(eventName, args, false);
}

void GameEventManager::NotifyPriorityStep(std::string_view eventName, const GameEventArgs& args,
                                          bool isInitialNotify) {
    bool created = false;
    GameEvent& entry = FindOrCreate(eventName, created);
    const std::optional<NotifyEvent> next = entry.NotifyPriority(isInitialNotify || created);
    // The entry is not touched after the handler runs, because the handler may unsubscribe and so
    // erase it.
    if (next) {
        (*next)(nullptr, args);
    }
}

bool GameEventManager::Enqueue(std::string_view eventName, GameEventArgs args) {
    // The loggers must see the list before it is moved into the queue, which leaves args empty.
    TellLoggers([&](GameEventLogger& logger) { logger.LogEnqueue(eventName, args); });
    bool created = false;
    FindOrCreate(eventName, created).Enqueue(std::move(args));
    return true;
}

bool GameEventManager::Subscribe(std::string_view eventName, const NotifyEvent& notifyEvent) {
    TellLoggers([&](GameEventLogger& logger) { logger.LogSubscription(eventName, notifyEvent); });
    bool created = false;
    FindOrCreate(eventName, created).Subscribe(notifyEvent);
    return true;
}

bool GameEventManager::SubscribeWithPriority(std::string_view eventName,
                                             const NotifyEvent& notifyEvent,
                                             std::int32_t priority) {
    TellLoggers([&](GameEventLogger& logger) { logger.LogSubscription(eventName, notifyEvent); });
    bool created = false;
    FindOrCreate(eventName, created).SubscribeWithPriority(notifyEvent, priority);
    return true;
}

// The result tells whether the event had an entry, not whether anything was delivered: an entry
// with an empty queue gives true and calls nobody.
bool GameEventManager::DequeueFirst(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    const GameEventArgs* oldest = entry->PeekFirst();
    // A logger may unsubscribe the last handler and so erase the entry, hence the fresh lookup
    // before the pointer is used again.
    if (TellLoggers([&](GameEventLogger& logger) { logger.LogDequeueFirst(eventName, oldest); })) {
        entry = Find(eventName);
    }
    if (entry == nullptr) {
        return true;
    }
    // The list leaves the queue before it is delivered. A handler that dequeues the same event
    // therefore gets the next list and not this one again, and args stays alive here whatever
    // handlers do to the queue.
    if (const std::optional<GameEventArgs> args = entry->DequeueFirst()) {
        entry->Notify(*args, notifyStack);
    }
    return true;
}

bool GameEventManager::DequeueLast(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    const GameEventArgs* newest = entry->PeekLast();
    if (TellLoggers([&](GameEventLogger& logger) { logger.LogDequeueLast(eventName, newest); })) {
        entry = Find(eventName);
    }
    if (entry == nullptr) {
        return true;
    }
    // With lists 1, 2 and 3 queued, the subscribers receive only 3; 1 and 2 are dropped
    // undelivered.
    if (const std::optional<GameEventArgs> args = entry->DequeueLast()) {
        entry->Notify(*args, notifyStack);
    }
    return true;
}

bool GameEventManager::DequeueAll(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    if (TellLoggers([&](GameEventLogger& logger) { logger.LogDequeueAll(eventName); })) {
        entry = Find(eventName);
    }
    // The count is fixed before delivery, so lists that handlers enqueue meanwhile wait for a
    // later dequeue. With two queued and each delivery adding one, two are delivered and two
    // remain; without the limit such handlers could keep the loop running for ever.
    const std::size_t count = entry != nullptr ? entry->QueueCount() : 0;
    for (std::size_t delivered = 0; delivered < count; ++delivered) {
        // Handlers may empty the queue or drop the entry while a list is delivered.
        entry = Find(eventName);
        if (entry == nullptr) {
            break;
        }
        const std::optional<GameEventArgs> args = entry->DequeueFirst();
        if (!args) {
            break;
        }
        entry->Notify(*args, notifyStack);
    }
    return true;
}

// An absent result covers both an unknown event and an empty queue. The answer is a copy, so later
// changes to the queue do not affect it.
std::optional<GameEventArgs> GameEventManager::PeekFirst(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const GameEventArgs* oldest = entry->PeekFirst();
    TellLoggers([&](GameEventLogger& logger) { logger.LogPeekFirst(eventName, oldest); });
    return oldest != nullptr ? std::optional<GameEventArgs>(*oldest) : std::nullopt;
}

std::optional<GameEventArgs> GameEventManager::PeekLast(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const GameEventArgs* newest = entry->PeekLast();
    TellLoggers([&](GameEventLogger& logger) { logger.LogPeekLast(eventName, newest); });
    return newest != nullptr ? std::optional<GameEventArgs>(*newest) : std::nullopt;
}

// Drops the oldest list without calling any subscriber, unlike DequeueFirst.
bool GameEventManager::RemoveFirst(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    if (TellLoggers([&](GameEventLogger& logger) { logger.LogRemoveFirst(eventName); })) {
        entry = Find(eventName);
    }
    if (entry != nullptr) {
        entry->RemoveFirst();
    }
    return true;
}

bool GameEventManager::EmptyQueue(std::string_view eventName) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    if (TellLoggers([&](GameEventLogger& logger) { logger.LogEmptyQueue(eventName); })) {
        entry = Find(eventName);
    }
    if (entry != nullptr) {
        // The entry stays even if nothing is left in it, since only the two unsubscribe operations
        // call Remove.
        entry->EmptyQueue();
    }
    return true;
}

bool GameEventManager::Unsubscribe(std::string_view eventName, const NotifyEvent& notifyEvent) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    // A true answer means that no plain subscriber and no queued list is left, not that the
    // handler was found. While lists are queued, the loggers are not told and the entry stays.
    if (entry->Unsubscribe(notifyEvent)) {
        TellLoggers(
            [&](GameEventLogger& logger) { logger.LogUnsubscription(eventName, notifyEvent); });
        Remove(eventName);
    }
    return true;
}

bool GameEventManager::UnsubscribeWithPriority(std::string_view eventName,
                                               const NotifyEvent& notifyEvent) {
    GameEvent* entry = Find(eventName);
    if (entry == nullptr) {
        return false;
    }
    // The queue plays no part in this answer, so the loggers may be told although Remove then
    // keeps the entry for its queued lists or plain subscribers.
    if (entry->UnsubscribeWithPriority(notifyEvent)) {
        TellLoggers(
            [&](GameEventLogger& logger) { logger.LogUnsubscription(eventName, notifyEvent); });
        Remove(eventName);
    }
    return true;
}

void GameEventManager::AddLogger(GameEventLogger& logger) {
    loggers.push_back(&logger);
}

// Takes out one registration, the earliest, so a logger added twice is still told once per
// operation.
void GameEventManager::RemoveLogger(GameEventLogger& logger) {
    const auto found = std::find(loggers.begin(), loggers.end(), &logger);
    if (found != loggers.end()) {
        loggers.erase(found);
    }
}

// Takes out all registrations, because the logger is being destroyed and any pointer left would
// dangle: A, B, A becomes B.
void GameEventManager::ForgetLogger(const GameEventLogger& logger) {
    std::erase(loggers, &logger);
}

const GameEvent* GameEventManager::FindEvent(std::string_view eventName) const {
    const auto found = eventDictionary.find(eventName);
    return found != eventDictionary.end() ? &found->second : nullptr;
}

GameEvent* GameEventManager::Find(std::string_view eventName) {
    const auto found = eventDictionary.find(eventName);
    return found != eventDictionary.end() ? &found->second : nullptr;
}

GameEvent& GameEventManager::FindOrCreate(std::string_view eventName, bool& created) {
    const auto found = eventDictionary.find(eventName);
    if (found != eventDictionary.end()) {
        created = false;
        return found->second;
    }
    created = true;
    // The key is an owning string, since the caller's view may not outlive the call. It is built
    // only for a new name.
    return eventDictionary.emplace(std::string(eventName), GameEvent()).first->second;
}

// The entry goes only once it holds nothing: a subscriber of the other kind or a queued
// list keeps it, so that one component dropping its plain subscription cannot silently
// cancel another component's place in the priority chain (or the reverse).
void GameEventManager::Remove(std::string_view eventName) {
    const auto found = eventDictionary.find(eventName);
    if (found != eventDictionary.end() && found->second.IsEmpty()) {
        eventDictionary.erase(found);
    }
}

}  // namespace Kestrow::Framework::Events
