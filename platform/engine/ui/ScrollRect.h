#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

// A view onto content bigger than itself, moved by dragging and gliding on when let go.
//
// `content` is a RectTransform under `viewport` (the scroll view's own rectangle when
// empty); its position is its anchoredPosition, which code may also set directly each
// frame. Drags come from anywhere under the scroll view, buttons included: a press that
// moves past the drag threshold becomes a drag of the view and no click.
//
// Units: reference pixels (of the viewport's space) and seconds of unscaled time, so a view
// still scrolls while the game is paused. Velocity decays by `decelerationRate` per second
// of gliding. Elastic content may be pulled past its edges (with growing resistance) and
// springs back in about `elasticity` seconds; clamped content stops at the edges.
// Normalised positions run 0..1 from the left/bottom edge of the content to its right/top.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds to spring back into place.
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;

    // Told the normalised position whenever the content or the view moved.
    CallbackList<glm::vec2> onValueChanged;

    // Reference pixels per second.
    glm::vec2 velocity() const noexcept { return velocity_; }
    void SetVelocity(glm::vec2 velocity) noexcept { velocity_ = velocity; }
    void StopMovement() noexcept { velocity_ = glm::vec2(0.0f); }
    bool dragging() const noexcept { return dragging_; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    // The content's rectangle and the view's, in the viewport's space (reference pixels).
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 size() const noexcept { return max - min; }
    };
    Bounds viewBounds() const;
    Bounds contentBounds() const;

    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  private:
    const RectTransform* ViewRect() const;
    bool LocalCursor(glm::vec2 reference, glm::vec2& out) const;
    // How far the content would stand past the view's edges if moved by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float position);
    void Glide(const RectTransform& held, float deltaTime);

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartCursor_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    Bounds previousView_;
    Bounds previousContent_;
    bool hasPrevious_ = false;
};

}  // namespace engine::ui
