/*
 * Follows one pointer from press to release and turns it into handler calls on game objects. A
 * press picks two targets from the same hit object, one for down, up and click and one for
 * dragging, and keeps both in pointer_ until the press ends. Later steps send to those stored
 * targets, and the release hit tests again to decide the click. Update runs press, move and
 * release in that order, while a cancelled press ends without a click. The templates at the top do
 * the finding and sending for every handler interface.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScreenMapping.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Enabled systems in the order they were enabled, not owned; the last entry is the current one, so
// disabling it hands the role back to the one before.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The kind of trigger entry behind each handler interface, for triggers that only take the
// kinds they listen for.
template <typename Handler>
constexpr bool kHasTriggerType = !std::is_same_v<Handler, IInitializePotentialDragHandler>;

// The last branch takes every type not named above it, so a new handler interface needs its own
// branch or it is treated as EndDrag.
template <typename Handler>
constexpr EventTriggerType TriggerTypeOf() {
    if constexpr (std::is_same_v<Handler, IPointerDownHandler>) {
        return EventTriggerType::PointerDown;
    } else if constexpr (std::is_same_v<Handler, IPointerUpHandler>) {
        return EventTriggerType::PointerUp;
    } else if constexpr (std::is_same_v<Handler, IPointerClickHandler>) {
        return EventTriggerType::PointerClick;
    } else if constexpr (std::is_same_v<Handler, IBeginDragHandler>) {
        return EventTriggerType::BeginDrag;
    } else if constexpr (std::is_same_v<Handler, IDragHandler>) {
        return EventTriggerType::Drag;
    } else {
        return EventTriggerType::EndDrag;
    }
}

// The single test of whether a component takes an event. Finding a target and sending to it both
// use it, so they agree on what counts as a handler.
template <typename Handler>
Handler* AsHandler(Component& component) {
    auto* handler = dynamic_cast<Handler*>(&component);
    if (handler == nullptr || !component.isActiveAndEnabled() || component.destroyRequested()) {
        return nullptr;
    }
    // An EventTrigger implements all six of these interfaces, so the cast alone would make it
    // swallow every event; it counts only for kinds that have listeners.
    if constexpr (kHasTriggerType<Handler>) {
        if (const auto* trigger = dynamic_cast<const EventTrigger*>(&component)) {
            if (!trigger->Takes(TriggerTypeOf<Handler>())) {
                return nullptr;
            }
        }
    }
    return handler;
}

template <typename Handler>
bool Handles(const GameObject& object) {
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (AsHandler<Handler>(*component) != nullptr) {
            return true;
        }
    }
    return false;
}

// The nearest object from `start` up through its parents that handles the event.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* object = start; object != nullptr; object = object->parent()) {
        if (object->activeInHierarchy() && !object->destroyRequested() &&
            Handles<Handler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

// Sends the event to every handler on the object. By index: a handler may add components.
template <typename Handler, typename Send>
bool Execute(GameObject* object, PointerEventData& data, Send send) {
    if (object == nullptr) {
        return false;
    }
    bool handled = false;
    // The size is read again on each turn and each component is tested just before its call, so
    // one disabled by an earlier handler is skipped.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        if (Handler* handler = AsHandler<Handler>(*object->components()[i])) {
            send(*handler, data);
            handled = true;
        }
    }
    return handled;
}

// Sends the event to the nearest handler up from `start`; answers the object that took it.
template <typename Handler, typename Send>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Send send) {
    GameObject* target = FindHandler<Handler>(start);
    Execute<Handler>(target, data, send);
    return target;
}

}  // namespace

EventSystem* EventSystem::current() noexcept {
    const auto& systems = Enabled();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() {
    auto& systems = Enabled();
    // Removing first keeps the entry unique and moves a system enabled again to the end, where it
    // becomes current.
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    systems.push_back(this);
    UiSystem::InstallHitTest();
}

void EventSystem::OnDisable() {
    // Update no longer runs once disabled, so a press in progress is closed here to give its
    // targets their up and end of drag.
    CancelPress();
    auto& systems = Enabled();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

bool EventSystem::IsPointerOverGameObject() const {
    return UiSystem::IsPointerOverUI(Input::PointerPosition());
}

void EventSystem::Update() {
    if (current() != this) {
        return;
    }
    const glm::vec2 position = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        if (pressing_) {
            // The up of the last press was lost (a source replaced mid-press).
            CancelPress();
        }
        Press(position);
    }
    // Also runs in the frame of the press, and before the release, so the final movement can still
    // start or continue a drag before the press ends.
    if (pressing_) {
        Move(position);
    }
    // A pointer that is no longer held ends the press even if the frame reporting its up was
    // missed.
    if (pressing_ && (Input::GetPointerUp() || !Input::GetPointer())) {
        Release(position);
    }
}

void EventSystem::Tap(glm::vec2 windowPosition) {
    if (pressing_) {
        CancelPress();
    }
    Press(windowPosition);
    Release(windowPosition);
}

GameObject* EventSystem::Raycast(glm::vec2 windowPosition) {
    Graphic* graphic = UiSystem::RaycastTopmost(windowPosition);
    return graphic != nullptr ? &graphic->gameObject() : nullptr;
}

void EventSystem::UpdatePosition(glm::vec2 windowPosition) {
    const ScreenMapping mapping = ScreenMapping::From(render::Screen::viewport());
    const glm::vec2 position = mapping.ToReference(windowPosition);
    // The delta must be taken before the stored position is overwritten. Both are in reference
    // pixels, so dragThreshold means the same at any window size.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.windowPosition = windowPosition;
}

void EventSystem::Press(glm::vec2 windowPosition) {
    pointer_ = PointerEventData{};
    UpdatePosition(windowPosition);
    // The fresh data started at a default position, so the delta just computed is not a real
    // movement.
    pointer_.delta = glm::vec2(0.0f);
    pointer_.pressPosition = pointer_.position;
    pointer_.pressTime = Time::unscaledTime();
    pointer_.eligibleForClick = true;
    pressing_ = true;

    GameObject* hit = Raycast(windowPosition);
    pointer_.pointerEnter = hit;
    pointer_.rawPointerPress = hit;
    if (hit == nullptr) {
        return;
    }
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, pointer_, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // Without a down handler the nearest click handler takes the press, since Release clicks only
    // an object stored as pointerPress.
    if (pressed == nullptr) {
        pressed = FindHandler<IPointerClickHandler>(hit);
    }
    pointer_.pointerPress = pressed;
    // Searched from the hit object rather than from the pressed one, so a button and the scroll
    // view around it can both be held until Move decides between them.
    GameObject* dragged = FindHandler<IDragHandler>(hit);
    pointer_.pointerDrag = dragged;
    Execute<IInitializePotentialDragHandler>(
        dragged, pointer_, [](IInitializePotentialDragHandler& h, PointerEventData& d) {
            h.OnInitializePotentialDrag(d);
        });
}

void EventSystem::Move(glm::vec2 windowPosition) {
    UpdatePosition(windowPosition);
    GameObject* dragged = pointer_.pointerDrag.get();
    if (dragged == nullptr) {
        return;
    }
    // A distance equal to the threshold is enough. With 20, a press at (100, 100) moved to (106,
    // 108) has gone 10 and stays a press; at (112, 116) it has gone 20 and the drag begins, its
    // first delta being (12, 16) and not the last step of (6, 8).
    if (!pointer_.dragging &&
        glm::distance(pointer_.position, pointer_.pressPosition) >= dragThreshold) {
        pointer_.dragging = true;
        // A drag is never a click: whatever took the press lets go of it.
        pointer_.eligibleForClick = false;
        Execute<IBeginDragHandler>(
            dragged, pointer_, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        GameObject* pressed = pointer_.pointerPress.get();
        // When one object takes both press and drag it keeps the press, and its up comes at the
        // release instead.
        if (pressed != nullptr && pressed != dragged) {
            Execute<IPointerUpHandler>(
                pressed, pointer_,
                [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
            pointer_.pointerPress.Reset();
            pointer_.rawPointerPress.Reset();
        }
        // The whole way from the press counts for the first drag.
        pointer_.delta = pointer_.position - pointer_.pressPosition;
    }
    // Frames without movement send nothing. The target is read again from its Ref because the
    // handlers called above may have destroyed it.
    if (pointer_.dragging && pointer_.delta != glm::vec2(0.0f)) {
        Execute<IDragHandler>(pointer_.pointerDrag.get(), pointer_,
                              [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
    }
}

void EventSystem::Release(glm::vec2 windowPosition) {
    UpdatePosition(windowPosition);
    pointer_.delta = glm::vec2(0.0f);
    GameObject* hit = Raycast(windowPosition);
    pointer_.pointerEnter = hit;
    GameObject* pressed = pointer_.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, pointer_,
                               [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // The handler may have let go of the object since (destroyed it): ask the Ref again.
    pressed = pointer_.pointerPress.get();
    // The hit object may differ from the one pressed, such as another child of the same button;
    // what must match is the click handler found above it. A release over nothing finds none and
    // so never clicks.
    if (pressed != nullptr && pointer_.eligibleForClick &&
        FindHandler<IPointerClickHandler>(hit) == pressed) {
        Execute<IPointerClickHandler>(
            pressed, pointer_,
            [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    if (pointer_.dragging) {
        Execute<IEndDragHandler>(pointer_.pointerDrag.get(), pointer_,
                                 [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    // Cleared only after the handlers have run, so they still see the targets and whether this was
    // a drag. The positions stay readable through pointer() until the next press.
    pressing_ = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    pointer_.pointerDrag.Reset();
}

// Ends the press at the last known position, without a new hit test. Click eligibility is dropped
// before the up is sent, so a handler reading it then knows no click will follow.
void EventSystem::CancelPress() {
    if (!pressing_) {
        return;
    }
    pointer_.eligibleForClick = false;
    Execute<IPointerUpHandler>(pointer_.pointerPress.get(), pointer_,
                               [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    if (pointer_.dragging) {
        Execute<IEndDragHandler>(pointer_.pointerDrag.get(), pointer_,
                                 [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    pressing_ = false;
    pointer_.dragging = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    pointer_.pointerDrag.Reset();
}

}  // namespace engine::ui
