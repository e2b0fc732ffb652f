/*
 * Stores a separate callback list for each kind of pointer event and runs the matching list when
 * one of the handler methods is called. Adding, removing and invoking all pick their list through
 * Entry, and the same PointerEventData reference goes to the listeners, so they work on the
 * caller's event object.
 */
#include "platform/engine/ui/EventTrigger.h"

#include <utility>

namespace engine::ui {

EventTrigger::Callback& EventTrigger::Entry(EventTriggerType type) noexcept {
    // The remainder keeps the index inside the array: a value of 7 would land on entry 1.
    return entries_[static_cast<std::size_t>(type) % kTypeCount];
}

EventTrigger::Callback::Id EventTrigger::AddListener(EventTriggerType type,
                                                     std::function<void(PointerEventData&)> call) {
    return Entry(type).AddListener(std::move(call));
}

// Only the list for `type` is searched, so pass the type the listener was added with.
bool EventTrigger::RemoveListener(EventTriggerType type, Callback::Id id) {
    return Entry(type).RemoveListener(id);
}

void EventTrigger::RemoveAllListeners() {
    for (Callback& entry : entries_) {
        entry.RemoveAllListeners();
    }
}

std::size_t EventTrigger::listenerCount(EventTriggerType type) const noexcept {
    return entries_[static_cast<std::size_t>(type) % kTypeCount].listenerCount();
}

void EventTrigger::OnPointerDown(PointerEventData& data) {
    Entry(EventTriggerType::PointerDown).Invoke(data);
}

void EventTrigger::OnPointerUp(PointerEventData& data) {
    Entry(EventTriggerType::PointerUp).Invoke(data);
}

void EventTrigger::OnPointerClick(PointerEventData& data) {
    Entry(EventTriggerType::PointerClick).Invoke(data);
}

void EventTrigger::OnBeginDrag(PointerEventData& data) {
    Entry(EventTriggerType::BeginDrag).Invoke(data);
}

void EventTrigger::OnDrag(PointerEventData& data) {
    Entry(EventTriggerType::Drag).Invoke(data);
}

void EventTrigger::OnEndDrag(PointerEventData& data) {
    Entry(EventTriggerType::EndDrag).Invoke(data);
}

}  // namespace engine::ui
