#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "framework/events/EventPriority.h"
#include "framework/events/GameEventArgs.h"
#include "framework/events/NotifyEvent.h"
#include "framework/events/NotifyStack.h"

namespace Kestrow::Framework::Events {

// Everything the bus keeps for one event name: the plain subscribers, the priority
// chain with its cursor, and the queue of argument lists waiting to be delivered.
// Created empty. Only GameEventManager uses it.
class GameEvent {
  public:
    void Subscribe(const NotifyEvent& handler);
    // Keeps the list sorted ascending by priority; among equal priorities the earlier
    // subscription stays first (the order a stable re-sort after appending gives). The
    // cursor is not touched.
    void SubscribeWithPriority(const NotifyEvent& handler, std::int32_t priority);
    // Removes the most recently added presence of `handler`, if any. True when no plain
    // subscriber is left and the queue is empty.
    bool Unsubscribe(const NotifyEvent& handler);
    // Removes the first priority subscription of `handler` in list order, if any. True
    // when the priority list is empty. A removal before the cursor moves the cursor back
    // with it, so the chain still calls the subscriber that was next.
    bool UnsubscribeWithPriority(const NotifyEvent& handler);

    // Calls the plain subscribers present now, in subscription order.
    void Notify(const GameEventArgs& args, NotifyStack& stack) const;
    // One step of the priority chain: restarts it when `isInitialNotify`, then takes the
    // subscriber at the cursor (advancing the cursor) if the chain is not finished. The
    // caller calls the handler it answers; nothing is called here, so the entry may
    // safely disappear during that call.
    std::optional<NotifyEvent> NotifyPriority(bool isInitialNotify);
    bool IsPriorityEventFinished() const;

    void Enqueue(GameEventArgs args);
    // Removes and answers the oldest queued list; absent when the queue is empty.
    std::optional<GameEventArgs> DequeueFirst();
    // Discards every queued list but the newest, then removes and answers the newest.
    std::optional<GameEventArgs> DequeueLast();
    // Nothing is removed; the pointer lasts until the queue next changes.
    const GameEventArgs* PeekFirst() const;
    const GameEventArgs* PeekLast() const;
    void RemoveFirst();
    void EmptyQueue();

    std::span<const NotifyEvent> Subscribers() const { return notifyEvent; }
    std::span<const EventPriority> PriorityEventList() const { return priorityEventList; }
    std::int32_t CurrentEventToCall() const { return currentEventToCall; }
    std::size_t QueueCount() const { return eventQueue.size(); }
    // No subscriber of either kind and nothing queued.
    bool IsEmpty() const;

  private:
    // The plain subscribers in subscription order; a handler subscribed twice is here twice.
    std::vector<NotifyEvent> notifyEvent;
    std::vector<EventPriority> priorityEventList;
    // Index of the next priority subscriber to call.
    std::int32_t currentEventToCall = 0;
    std::deque<GameEventArgs> eventQueue;
};

}  // namespace Kestrow::Framework::Events
