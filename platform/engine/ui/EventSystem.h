#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine::ui {

// Turns the pointer of engine::Input into UI events, once per frame in its Update: the
// press goes to the topmost raycast target under the pointer (canvas groups and masks
// honoured) and from there to the nearest handler up its parents. A press that moves more
// than `dragThreshold` becomes a drag of the nearest drag handler (a scroll view around a
// button takes it: the button is released without a click); a release over the object that
// took the press clicks it.
//
// One per scene: the one enabled last is current(); the others stay idle. While one is
// enabled it also installs the UI hit test in engine::Input, so a tap on a control does not
// reach the game.
class EventSystem final : public Component {
  public:
    static EventSystem* current() noexcept;

    // Reference pixels the pointer must travel from the press before it is a drag.
    float dragThreshold = kDefaultDragThreshold;

    // The press in progress (or the last one).
    const PointerEventData& pointer() const noexcept { return pointer_; }
    bool pressing() const noexcept { return pressing_; }
    // Whether the pointer is over a raycast target of the UI now.
    bool IsPointerOverGameObject() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // A tap from code at a window pixel, down and up at once, through the same path as the
    // pointer (tests, scripts).
    void Tap(glm::vec2 windowPosition);

    // Reference pixels: about a fifth of a fingertip.
    static constexpr float kDefaultDragThreshold = 20.0f;

  private:
    void Press(glm::vec2 windowPosition);
    void Move(glm::vec2 windowPosition);
    void Release(glm::vec2 windowPosition);
    void CancelPress();
    GameObject* Raycast(glm::vec2 windowPosition);
    void UpdatePosition(glm::vec2 windowPosition);

    PointerEventData pointer_;
    bool pressing_ = false;
};

}  // namespace engine::ui
