#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

// A value between minValue and maxValue shown left to right: the fill's right edge
// (anchorMax.x) and the handle's anchors follow the normalised value. Pressing or dragging
// on it sets the value from the pointer's place across the handle's parent rectangle (else
// the fill's parent, else the slider's own).
//
// The range and wholeNumbers are fields: the value is brought back into them when set and
// every frame. A range of zero width reads as normalised 0.
class Slider final : public Selectable, public IDragHandler {
  public:
    // A bar that shrank under the finger would move the value: sliders do not squash.
    Slider() noexcept { pressedScale = 1.0f; }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values are rounded to whole numbers.
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    CallbackList<float> onValueChanged;

    float value() const;
    // Clamped (and rounded); tells onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

  private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float value_ = 0.0f;
};

}  // namespace engine::ui
