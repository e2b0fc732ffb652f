#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::ui {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Designer-wired callbacks for the pointer events of its object: each kind of event calls
// the listeners added for it, in the order they were added. It takes only the kinds it has
// listeners for, so a trigger listening for the press on a button inside a scroll view
// leaves the drags to the scroll view and the click to the button.
class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
  public:
    using Callback = CallbackList<PointerEventData&>;

    Callback::Id AddListener(EventTriggerType type, std::function<void(PointerEventData&)> call);
    bool RemoveListener(EventTriggerType type, Callback::Id id);
    void RemoveAllListeners();
    Callback& Entry(EventTriggerType type) noexcept;
    std::size_t listenerCount(EventTriggerType type) const noexcept;
    bool Takes(EventTriggerType type) const noexcept { return listenerCount(type) > 0; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  private:
    static constexpr std::size_t kTypeCount = 6;
    std::array<Callback, kTypeCount> entries_;
};

}  // namespace engine::ui
