/*
 * Turns anchors, pivot, offset and size into a rectangle around the pivot and a matrix from that
 * space to reference pixels, working lazily. Setters only raise a field version; Refresh compares
 * it and the other inputs with those of the last resolution and recomputes on a difference. Each
 * recomputation takes a new stamp, which children compare in turn, so a change travels down the
 * tree as they are resolved. Refresh needs a parent that is already up to date, while the public
 * readers go through Resolve, which brings the ancestors up to date first.
 */
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/ComponentKinds.h"
#include "platform/engine/ui/ScreenMapping.h"

namespace engine::ui {

namespace {

// A rectangle scaled or turned edge-on to nothing contains no point.
constexpr float kDegenerate = 1e-12f;

// Every resolution takes a new stamp, so a child can tell that its parent moved without
// comparing rectangles.
std::uint64_t NextStamp() {
    // The first stamp handed out is 1, which leaves 0 free to mean "never resolved" and "no
    // parent".
    static std::uint64_t next = 0;
    return ++next;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 out = m * glm::vec3(p, 1.0f);
    return {out.x, out.y};
}

// The object's own scale and turn, as a 2x2 block: the rotation's image of x and y on the
// screen plane (exact for turns about z; a turn about x or y foreshortens, as seen from the
// front), each times its scale.
glm::mat3 ScaleAndTurn(const Transform& transform) {
    const glm::quat rotation = transform.localRotation();
    const glm::vec3 scale = transform.localScale();
    const glm::vec3 xAxis = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 yAxis = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    glm::mat3 m(1.0f);
    // Dropping z gives the foreshortening: a 60 degree turn about y leaves xAxis.x at 0.5, so the
    // object is drawn at half width.
    m[0] = glm::vec3(xAxis.x * scale.x, xAxis.y * scale.x, 0.0f);
    m[1] = glm::vec3(yAxis.x * scale.y, yAxis.y * scale.y, 0.0f);
    return m;
}

bool IsRootCanvasObject(const GameObject& object) {
    if (!ComponentKinds::Has(object, ComponentKinds::kCanvas)) {
        return false;
    }
    // The search goes all the way up, past objects without a canvas; a canvas nested at any depth
    // is laid out by its own anchors.
    for (const GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        if (ComponentKinds::Has(*up, ComponentKinds::kCanvas)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    if (anchorMin_ == anchor) {
        return;
    }
    anchorMin_ = anchor;
    Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    if (anchorMax_ == anchor) {
        return;
    }
    anchorMax_ = anchor;
    Changed();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (anchorMin_ == min && anchorMax_ == max) {
        return;
    }
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot_ == pivot) {
        return;
    }
    pivot_ = pivot;
    Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    if (anchoredPosition_ == position) {
        return;
    }
    anchoredPosition_ = position;
    Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    if (sizeDelta_ == size) {
        return;
    }
    sizeDelta_ = size;
    Changed();
}

void RectTransform::Refresh(const RectTransform* parent, bool fullScreen) const {
    const std::uint64_t hierarchy = transform().hierarchyVersion();
    const std::uint64_t parentStamp = parent != nullptr ? parent->stamp_ : 0;
    // The parent's address is compared as well as its stamp, so moving to another parent or losing
    // one also counts as a change.
    if (stamp_ != 0 && seenFieldVersion_ == fieldVersion_ && seenHierarchyVersion_ == hierarchy &&
        seenParent_ == parent && seenParentStamp_ == parentStamp && seenFullScreen_ == fullScreen) {
        return;
    }
    seenFieldVersion_ = fieldVersion_;
    seenHierarchyVersion_ = hierarchy;
    seenParent_ = parent;
    seenParentStamp_ = parentStamp;
    seenFullScreen_ = fullScreen;
    stamp_ = NextStamp();

    if (fullScreen) {
        rect_ = Rect{glm::vec2(0.0f), render::Screen::kReferenceSize};
        localToReference_ = glm::mat3(1.0f);
        return;
    }
    const Rect parentRect =
        parent != nullptr ? parent->rect_ : Rect{glm::vec2(0.0f), render::Screen::kReferenceSize};
    const glm::mat3 parentToReference =
        parent != nullptr ? parent->localToReference_ : glm::mat3(1.0f);

    // With a parent from -500 to 500, anchors 0 and 1, sizeDelta -40 and pivot 0.5, the size is
    // 960, the pivot lands at 0 and the rectangle runs from -480 to 480.
    const glm::vec2 lowAnchor = parentRect.min + anchorMin_ * parentRect.size;
    const glm::vec2 highAnchor = parentRect.min + anchorMax_ * parentRect.size;
    const glm::vec2 size = (highAnchor - lowAnchor) + sizeDelta_;
    const glm::vec2 pivotInParent =
        lowAnchor + (highAnchor - lowAnchor) * pivot_ + anchoredPosition_;
    rect_ = Rect{-pivot_ * size, size};

    glm::mat3 placed = ScaleAndTurn(transform());
    // The pivot is the local origin, so putting its place in the translation column makes scale
    // and turn happen around it.
    placed[2] = glm::vec3(pivotInParent, 1.0f);
    localToReference_ = parentToReference * placed;
}

void RectTransform::Resolve() const {
    const GameObject* parentObject = gameObject().parent();
    const RectTransform* parent =
        parentObject != nullptr ? ComponentKinds::RectOf(*parentObject) : nullptr;
    // Parents go first because Refresh reads their cached rectangle, matrix and stamp without
    // checking that these are current.
    if (parent != nullptr) {
        parent->Resolve();
    }
    Refresh(parent, IsRootCanvasObject(gameObject()));
}

const RectTransform::Rect& RectTransform::rect() const {
    Resolve();
    return rect_;
}

const glm::mat3& RectTransform::localToReference() const {
    Resolve();
    return localToReference_;
}

void RectTransform::GetReferenceCorners(Corners& out) const {
    Resolve();
    const glm::vec2 lo = rect_.min;
    const glm::vec2 hi = rect_.max();
    out[0] = Apply(localToReference_, lo);
    out[1] = Apply(localToReference_, {lo.x, hi.y});
    out[2] = Apply(localToReference_, hi);
    out[3] = Apply(localToReference_, {hi.x, lo.y});
}

void RectTransform::GetWindowCorners(Corners& out) const {
    GetReferenceCorners(out);
    const ScreenMapping mapping = ScreenMapping::From(render::Screen::viewport());
    for (glm::vec2& corner : out) {
        // The flip of y keeps the corner order as seen on screen: the first is still bottom left,
        // now with the larger y.
        corner = mapping.ToWindow(corner);
    }
}

bool RectTransform::ContainsWindowPoint(glm::vec2 windowPoint) const {
    Resolve();
    const ScreenMapping mapping = ScreenMapping::From(render::Screen::viewport());
    const glm::mat3 windowFromLocal = mapping.Matrix() * localToReference_;
    // A collapsed matrix has no usable inverse. The smallest window scale, 1e-4, still gives about
    // 1e-8 for an unscaled object and passes.
    if (std::abs(glm::determinant(windowFromLocal)) < kDegenerate) {
        return false;
    }
    // Taking the point back into own space lets a plain box test serve for turned rectangles too.
    return rect_.Contains(Apply(glm::inverse(windowFromLocal), windowPoint));
}

}  // namespace engine::ui
