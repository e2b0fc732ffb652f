/*
 * Moves a content rectangle against a view by writing its anchoredPosition, from two sides: the
 * drag handlers place it by the pointer, and LateUpdate lets it glide or spring while no drag is
 * on. Both measure the content in the view's own space and ask CalculateOffset for the shift that
 * brings it back to an edge. During a drag, LateUpdate turns the content's movement per frame into
 * the velocity that Glide spends after release. It ends by comparing position and bounds with the
 * last recorded ones and tells listeners when they differ.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Reference pixels within which content counts as lined up with the view's edge.
constexpr float kEdgeTolerance = 0.001f;
// Reference pixels per second below which a glide or a spring counts as stopped.
constexpr float kStoppedSpeed = 1.0f;
// Reference pixels from the edge at which a slow spring lands on it (well under a pixel).
constexpr float kSnapDistance = 0.05f;
// How hard content pulled past an edge resists: the pull reached with the whole view's
// length dragged is 0.55 of the way towards a full view.
constexpr float kRubberStiffness = 0.55f;
// While dragging, the velocity follows the pointer's with this rate (per second), so a fling
// carries the speed of the last moments of the drag rather than of one frame.
constexpr float kVelocityFollowRate = 10.0f;
// A normalised position set within this many reference pixels of where it is moves nothing.
constexpr float kPositionTolerance = 0.01f;
// The shortest spring, seconds.
constexpr float kMinSmoothTime = 1e-4f;
// Size of the determinant below which a view's matrix is not inverted: a view scaled to zero on an
// axis has no inverse.
constexpr float kDegenerate = 1e-12f;

// A critically damped spring towards `target` over about `smoothTime` seconds, carrying its
// speed in `speed`; never overshoots.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap stand for exp(-x) that stays between 0 and 1 for any step length: x = 1 gives 1 /
    // 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target from either side, and also when it started on the
    // target and did not rise above it. The value then lands on the target with zero speed.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// Turns the distance past an edge into the smaller distance shown, with the same sign and less
// than the view's length however far the pull goes. On a view of 1000, a pull of 100 shows about
// 52 and a pull of 1000 about 355.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    const float pull = std::abs(overStretching) * kRubberStiffness / viewSize;
    return (1.0f - 1.0f / (pull + 1.0f)) * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 out = m * glm::vec3(p, 1.0f);
    return {out.x, out.y};
}

}  // namespace

// Can be null when no viewport is set and the object has no rectangle of its own, so callers check
// the result.
const RectTransform* ScrollRect::ViewRect() const {
    const RectTransform* view = viewport.get();
    return view != nullptr ? view : GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return {};
    }
    const RectTransform::Rect& rect = view->rect();
    return {rect.min, rect.max()};
}

// Takes the content's four corners through reference space into the view's space and boxes them,
// so turned or scaled content is measured as it appears from the view. A missing rectangle or a
// view that cannot be inverted gives an empty box at the origin.
ScrollRect::Bounds ScrollRect::contentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* held = content.get();
    if (view == nullptr || held == nullptr) {
        return {};
    }
    const glm::mat3& viewToReference = view->localToReference();
    if (std::abs(glm::determinant(viewToReference)) < kDegenerate) {
        return {};
    }
    const glm::mat3 contentToView = glm::inverse(viewToReference) * held->localToReference();
    const RectTransform::Rect& rect = held->rect();
    const glm::vec2 corners[] = {
        rect.min, {rect.min.x, rect.max().y}, rect.max(), {rect.max().x, rect.min.y}};
    // Starts inside out, so the first corner replaces both limits.
    Bounds bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2 corner : corners) {
        const glm::vec2 p = Apply(contentToView, corner);
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    // Content smaller than the view counts as the view's size, kept at its pivot's side, so
    // it rests there instead of springing to and fro.
    const Bounds viewed = viewBounds();
    glm::vec2 size = bounds.size();
    glm::vec2 center = (bounds.min + bounds.max) * 0.5f;
    const glm::vec2 excess = viewed.size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        // The box grows away from the pivot's side. With a view of 0..1000 and content at 0..400
        // with pivot 0, the excess is 600 and the centre moves from 200 to 500, giving 0..1000;
        // content at 600..1000 with pivot 1 gives the same box.
        if (excess[axis] > 0.0f) {
            center[axis] -= excess[axis] * (held->pivot()[axis] - 0.5f);
            size[axis] = viewed.size()[axis];
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

// The result is the correction to add to the move, not the distance overshot: with a view of
// 0..1000 and content at -500..1500, a delta of 600 opens a gap of 100 at the low edge and returns
// -100. It stays zero on an axis that is switched off.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds held = contentBounds();
    const Bounds view = viewBounds();
    const bool enabled[] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        const float minOffset = view.min[axis] - (held.min[axis] + delta[axis]);
        const float maxOffset = view.max[axis] - (held.max[axis] + delta[axis]);
        if (minOffset < -kEdgeTolerance) {
            offset[axis] = minOffset;
        } else if (maxOffset > kEdgeTolerance) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

// An axis that is switched off keeps its current coordinate, whatever the caller worked out for
// it.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* held = content.get();
    if (held == nullptr) {
        return;
    }
    const glm::vec2 current = held->anchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        held->SetAnchoredPosition(position);
    }
}

// Takes a point in reference pixels into the view's space. On failure `out` is left untouched.
bool ScrollRect::LocalCursor(glm::vec2 reference, glm::vec2& out) const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return false;
    }
    const glm::mat3& toReference = view->localToReference();
    if (std::abs(glm::determinant(toReference)) < kDegenerate) {
        return false;
    }
    out = Apply(glm::inverse(toReference), reference);
    return true;
}

// Leftover speed from an earlier glide is dropped here, so it cannot blend into the velocity of a
// new drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    // From where the press went down: the content stays under the finger from the start,
    // the drag threshold included.
    const RectTransform* held = content.get();
    // The cursor is tested last, so the stored start is written only when the other conditions
    // hold. A refused start does not set dragging_, and OnDrag ignores the moves that follow.
    if (held == nullptr || !isActiveAndEnabled() ||
        !LocalCursor(data.pressPosition, pointerStartCursor_)) {
        return;
    }
    UiSystem::ResolveLayout();
    contentStartPosition_ = held->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    const RectTransform* held = content.get();
    glm::vec2 cursor(0.0f);
    if (held == nullptr || !dragging_ || !isActiveAndEnabled() ||
        !LocalCursor(data.position, cursor)) {
        return;
    }
    // Worked out from the start of the drag rather than added up from move to move, so clamping
    // and resistance leave no lasting error and the content meets the finger again when it comes
    // back.
    glm::vec2 position = contentStartPosition_ + (cursor - pointerStartCursor_);
    // The bounds reflect where the content is now, so the wanted position is passed as a
    // difference from the current one.
    const glm::vec2 offset = CalculateOffset(position - held->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = viewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // The offset has already put the content on the edge; this lets part of the pull
                // back in. An offset of -100 on a view of 1000 leaves it about 52 past the edge.
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
            }
        }
    }
    SetContentPosition(position);
}

// The velocity is kept, and the next Glide carries on from it.
void ScrollRect::OnEndDrag(PointerEventData& /*data*/) {
    dragging_ = false;
}

// Forgetting the previous frame makes the first LateUpdate after enabling record a new baseline
// without telling listeners, and keeps movement made meanwhile out of the drag velocity.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
    hasPrevious_ = false;
}

// Expects a deltaTime above zero. Each axis is handled by itself: one can spring back from an edge
// while the other still glides.
void ScrollRect::Glide(const RectTransform& held, float deltaTime) {
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (dragging_ || (offset == glm::vec2(0.0f) && velocity_ == glm::vec2(0.0f))) {
        return;
    }
    const glm::vec2 start = held.anchoredPosition();
    glm::vec2 position = start;
    const bool enabled[] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            velocity_[axis] = 0.0f;
        } else if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
            // The anchored position at which the content lines up with the edge. The spring runs
            // even with inertia off.
            const float edge = start[axis] + offset[axis];
            float speed = velocity_[axis];
            position[axis] = SmoothDamp(start[axis], edge, speed, elasticity, deltaTime);
            // The spring closes in ever more slowly, so it is ended by hand. With offset and speed
            // both at zero, later calls return early.
            if (std::abs(position[axis] - edge) < kSnapDistance &&
                std::abs(speed) < kStoppedSpeed) {
                position[axis] = edge;
                speed = 0.0f;
            }
            velocity_[axis] = speed;
        } else if (inertia) {
            // The power makes the decay independent of the frame rate: at 0.135, a speed of 1000
            // falls to 135 after one second, whether in 30 steps or 60. The clamp keeps a rate
            // above 1 from speeding the content up.
            velocity_[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), deltaTime);
            if (std::abs(velocity_[axis]) < kStoppedSpeed) {
                velocity_[axis] = 0.0f;
            }
            position[axis] += velocity_[axis] * deltaTime;
        } else {
            velocity_[axis] = 0.0f;
        }
    }
    // Applies to the whole step, so content already past an edge is put back at once.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - start);
    }
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* held = content.get();
    if (held == nullptr) {
        return;
    }
    UiSystem::ResolveLayout();
    const float deltaTime = Time::unscaledDeltaTime();
    if (deltaTime > 0.0f) {
        Glide(*held, deltaTime);
        // Glide does not move the content during a drag, so the difference from the previous
        // position holds the drag's own movement, resistance included.
        if (dragging_ && inertia && hasPrevious_) {
            const glm::vec2 pointerVelocity =
                (held->anchoredPosition() - previousPosition_) / deltaTime;
            // At 60 frames per second each frame takes in about a sixth of the newest speed; from
            // 0.1 seconds per frame on, it replaces the old one entirely.
            velocity_ = glm::mix(velocity_, pointerVelocity,
                                 std::min(1.0f, deltaTime * kVelocityFollowRate));
        }
    }
    const Bounds view = viewBounds();
    const Bounds moved = contentBounds();
    const glm::vec2 position = held->anchoredPosition();
    const bool changed = !hasPrevious_ || position != previousPosition_ ||
                         view.min != previousView_.min || view.max != previousView_.max ||
                         moved.min != previousContent_.min || moved.max != previousContent_.max;
    // Recorded before listeners are called, so content moved by a listener counts as a change in
    // the next frame.
    previousPosition_ = position;
    previousView_ = view;
    previousContent_ = moved;
    if (changed) {
        const bool first = !hasPrevious_;
        hasPrevious_ = true;
        if (!first) {
            onValueChanged.Invoke(normalizedPosition());
        }
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    const Bounds held = contentBounds();
    const Bounds view = viewBounds();
    const float hidden = held.size()[axis] - view.size()[axis];
    // With nothing hidden there is no length to divide by, so the answer is one of the two ends.
    if (hidden <= kEdgeTolerance) {
        return view.min[axis] > held.min[axis] + kEdgeTolerance ? 1.0f : 0.0f;
    }
    // With a view of 0..1000 and content at -500..1500, 500 of the 1000 hidden lie below the view,
    // giving 0.5. Content pulled past an edge reads below 0 or above 1.
    return (view.min[axis] - held.min[axis]) / hidden;
}

// Writes the position directly, so it also works on an axis closed to dragging. The value is not
// clamped to 0..1; infinities and NaN are ignored.
void ScrollRect::SetNormalizedOnAxis(int axis, float position) {
    RectTransform* held = content.get();
    if (held == nullptr || !std::isfinite(position)) {
        return;
    }
    const Bounds moved = contentBounds();
    const Bounds view = viewBounds();
    const float hidden = moved.size()[axis] - view.size()[axis];
    // With 1000 hidden and a view starting at 0, position 0.25 wants the content's low edge at
    // -250; from -500 that adds 250 to the anchored position.
    const float wantedMin = view.min[axis] - position * hidden;
    glm::vec2 anchored = held->anchoredPosition();
    const float target = anchored[axis] + (wantedMin - moved.min[axis]);
    // Setting the position just read back again falls within the tolerance and leaves a running
    // glide its speed.
    if (std::abs(target - anchored[axis]) > kPositionTolerance) {
        anchored[axis] = target;
        held->SetAnchoredPosition(anchored);
        velocity_[axis] = 0.0f;
    }
}

glm::vec2 ScrollRect::normalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetNormalizedOnAxis(0, position.x);
    // Reads the anchored position afresh, so the x written just before is kept.
    SetNormalizedOnAxis(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedOnAxis(0, position);
}

float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedOnAxis(1, position);
}

}  // namespace engine::ui
