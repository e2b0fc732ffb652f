#pragma once

#include "platform/engine/ui/PointerEventData.h"

namespace engine::ui {

// What a component implements to hear the pointer. The event system sends each event to the
// nearest object, from the one under the pointer up through its parents, that has an active
// and enabled component implementing the interface, and there to every such component in
// component order.
//
//     class Knob final : public Component, public IDragHandler {
//         void OnDrag(PointerEventData& data) override { ... }
//     };

class IPointerDownHandler {
  public:
    virtual void OnPointerDown(PointerEventData& data) = 0;

  protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
  public:
    // Sent to the object that took the down, wherever the pointer is now.
    virtual void OnPointerUp(PointerEventData& data) = 0;

  protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
  public:
    // The press went up over the object it went down on, without becoming a drag.
    virtual void OnPointerClick(PointerEventData& data) = 0;

  protected:
    ~IPointerClickHandler() = default;
};

class IInitializePotentialDragHandler {
  public:
    // The press went down on something this object would drag: a scroll view stops gliding.
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;

  protected:
    ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;

  protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
  public:
    // Every frame the pointer moves while dragging.
    virtual void OnDrag(PointerEventData& data) = 0;

  protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
  public:
    virtual void OnEndDrag(PointerEventData& data) = 0;

  protected:
    ~IEndDragHandler() = default;
};

}  // namespace engine::ui
