/*
 * Holds the state of one event: plain subscribers, a priority list walked by a cursor, and a queue
 * of argument lists. A plain notification hands the whole subscriber list to the NotifyStack,
 * whereas the priority chain gives out one handler per NotifyPriority call and leaves the calling
 * to the caller. The bus takes a true answer from either unsubscribe method as its cue to try
 * dropping the entry.
 */
#include "framework/events/GameEvent.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Kestrow::Framework::Events {

void GameEvent::Subscribe(const NotifyEvent& handler) {
    notifyEvent.push_back(handler);
}

void GameEvent::SubscribeWithPriority(const NotifyEvent& handler, std::int32_t priority) {
    // The search stops at the first entry with a greater priority: adding 5 to priorities 1, 5, 9
    // inserts at index 2, behind the existing 5.
    const auto position = std::upper_bound(
        priorityEventList.begin(), priorityEventList.end(), priority,
        [](std::int32_t value, const EventPriority& held) { return value < held.Priority(); });
    priorityEventList.insert(position, EventPriority(priority, handler));
}

bool GameEvent::Unsubscribe(const NotifyEvent& handler) {
    const auto found = std::find(notifyEvent.rbegin(), notifyEvent.rend(), handler);
    if (found != notifyEvent.rend()) {
        // The base of a reverse iterator lies one past the element it refers to, so it is advanced
        // once first. With A, B, A, unsubscribing A erases index 2.
        notifyEvent.erase(std::next(found).base());
    }
    return notifyEvent.empty() && eventQueue.empty();
}

bool GameEvent::UnsubscribeWithPriority(const NotifyEvent& handler) {
    const auto found =
        std::find_if(priorityEventList.begin(), priorityEventList.end(),
                     [&](const EventPriority& held) { return held.NotifyEvent() == handler; });
    if (found != priorityEventList.end()) {
        // With the cursor at 2, erasing index 0 shifts the next subscriber from 2 to 1. Erasing at
        // or after the cursor shifts nothing before it, so the cursor stays.
        if (found - priorityEventList.begin() < currentEventToCall) {
            --currentEventToCall;
        }
        priorityEventList.erase(found);
    }
    return priorityEventList.empty();
}

void GameEvent::Notify(const GameEventArgs& args, NotifyStack& stack) const {
    stack.CallAll(notifyEvent, args);
}

std::optional<NotifyEvent> GameEvent::NotifyPriority(bool isInitialNotify) {
    if (isInitialNotify) {
        currentEventToCall = 0;
    }
    if (IsPriorityEventFinished()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(currentEventToCall);
    // The cursor moves on before the handler runs, so a handler that continues the chain reaches
    // the next subscriber and not itself.
    ++currentEventToCall;
    return priorityEventList[index].NotifyEvent();
}

bool GameEvent::IsPriorityEventFinished() const {
    return currentEventToCall < 0 ||
           static_cast<std::size_t>(currentEventToCall) >= priorityEventList.size();
}

void GameEvent::Enqueue(GameEventArgs args) {
    eventQueue.push_back(std::move(args));
}

std::optional<GameEventArgs> GameEvent::DequeueFirst() {
    if (eventQueue.empty()) {
        return std::nullopt;
    }
    std::optional<GameEventArgs> oldest(std::move(eventQueue.front()));
    eventQueue.pop_front();
    return oldest;
}

std::optional<GameEventArgs> GameEvent::DequeueLast() {
    if (eventQueue.empty()) {
        return std::nullopt;
    }
    // The newest list is moved out first, because clearing destroys it along with the older ones.
    std::optional<GameEventArgs> newest(std::move(eventQueue.back()));
    eventQueue.clear();
    return newest;
}

const GameEventArgs* GameEvent::PeekFirst() const {
    return eventQueue.empty() ? nullptr : &eventQueue.front();
}

const GameEventArgs* GameEvent::PeekLast() const {
    return eventQueue.empty() ? nullptr : &eventQueue.back();
}

void GameEvent::RemoveFirst() {
    if (!eventQueue.empty()) {
        eventQueue.pop_front();
    }
}

void GameEvent::EmptyQueue() {
    eventQueue.clear();
}

bool GameEvent::IsEmpty() const {
    return notifyEvent.empty() && priorityEventList.empty() && eventQueue.empty();
}

}  // namespace Kestrow::Framework::Events
