#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

// The base of the controls the player presses. While held it squashes its object a little
// (back when released, on unscaled time, so it works in a paused game) and tints its target
// graphic; while not interactable the target graphic is dimmed.
//
// A control is interactable when its own flag is set, every enclosing canvas group lets
// input through and it is active and enabled. A control that is not interactable still takes
// the tap (nothing behind it jumps or clicks) but does nothing with it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // Tints multiplied into the target graphic's colour (the graphic keeps its own colour).
    struct ColorBlock {
        glm::vec4 normalColor{1.0f};
        glm::vec4 pressedColor{0.85f, 0.85f, 0.85f, 1.0f};
        glm::vec4 disabledColor{0.7f, 0.7f, 0.7f, 0.5f};
    };

    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable);
    // Own flag, every enclosing canvas group and active and enabled.
    bool IsInteractable() const;
    // Held down by the pointer now.
    bool isPressed() const noexcept { return pressed_; }

    // What is tinted; the graphic on the same object when left empty at Awake.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    // The object's scale while held, times its scale at rest.
    float pressedScale = kPressedScale;
    // Seconds the squash takes either way.
    float squashDuration = kSquashDuration;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    static constexpr float kPressedScale = 0.94f;
    static constexpr float kSquashDuration = 0.08f;

  protected:
    Selectable() = default;

  private:
    void ApplyTint();
    void SetSquashTarget(float factor);

    bool interactable_ = true;
    bool pressed_ = false;
    // The squash in progress: the scale at rest, the current and the wanted factor.
    glm::vec3 restScale_{1.0f};
    float squash_ = 1.0f;
    float squashTarget_ = 1.0f;
    bool squashing_ = false;
};

}  // namespace engine::ui
