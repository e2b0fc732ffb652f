/*
 * Holds one number within a range and keeps the fill's and handle's anchors in step with it. A
 * press or drag becomes a fraction across a rectangle, then a value, and Set stores it, moves the
 * visuals and tells listeners, in that order. The range fields can change at any time, so reads
 * clamp again and Update repairs the stored value each frame.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

namespace engine::ui {

namespace {

// A range narrower than this has no room to slide in.
constexpr float kEmptyRange = 1e-6f;

}  // namespace

// std::clamp needs its bounds in order, so a reversed range is sorted first. NaN and both
// infinities end up at the low end.
float Slider::ClampValue(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float clamped = std::isfinite(value) ? std::clamp(value, low, high) : low;
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    return clamped;
}

float Slider::value() const {
    return ClampValue(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (std::abs(range) < kEmptyRange) {
        return 0.0f;
    }
    // Both differences carry the range's sign, so a reversed range works: from 10 down to 0, a
    // value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value() - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    const float fraction = std::isfinite(normalized) ? std::clamp(normalized, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    const bool changed = clamped != value_;
    // Stored before the callback runs, so a listener reads the new value, and one that sets the
    // same value again causes no second call.
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    // The range may have been changed under the value.
    const float clamped = ClampValue(value_);
    if (clamped != value_) {
        Set(clamped, true);
    }
    // Needed even when the value stands: if maxValue goes from 10 to 20 with minValue 0, a value
    // of 5 moves from fraction 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float fraction = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->SetAnchorMin({0.0f, fill->anchorMin().y});
        fill->SetAnchorMax({fraction, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->SetAnchorMin({fraction, handle->anchorMin().y});
        handle->SetAnchorMax({fraction, handle->anchorMax().y});
    }
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        SetFromPointer(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        SetFromPointer(data);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    const RectTransform* area = GetComponent<RectTransform>();
    const RectTransform* handle = handleRect.get();
    const RectTransform* fill = fillRect.get();
    // Anchors are fractions of the parent's rectangle, so the pointer is measured across that same
    // rectangle. The fill is tried only when there is no handle.
    const GameObject* areaObject = handle != nullptr ? handle->gameObject().parent()
                                   : fill != nullptr ? fill->gameObject().parent()
                                                     : nullptr;
    if (areaObject != nullptr && areaObject->GetComponent<RectTransform>() != nullptr) {
        area = areaObject->GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    const glm::mat3& toReference = area->localToReference();
    if (std::abs(glm::determinant(toReference)) < kEmptyRange) {
        return;
    }
    const glm::vec3 local = glm::inverse(toReference) * glm::vec3(data.position, 1.0f);
    const RectTransform::Rect& rect = area->rect();
    if (rect.size.x <= 0.0f) {
        return;
    }
    // With rect.min.x at -100 and a width of 200, a local.x of 50 gives 150 / 200 = 0.75. A
    // pointer beyond either end is clamped to 0 or 1.
    SetNormalizedValue((local.x - rect.min.x) / rect.size.x);
}

}  // namespace engine::ui
