#pragma once

#include <array>
#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace engine::ui {

// A rectangle of the UI, laid out in reference pixels (the 1080x1920 portrait screen, origin
// bottom left, y up, as designers think of it).
//
// The anchors are fractions of the parent rectangle (0..1 each way): equal anchors pin the
// rectangle to a point of the parent at `sizeDelta`; apart, they stretch it with the parent
// and `sizeDelta` is added to the stretched size. `anchoredPosition` moves the pivot from
// the anchors' reference point (the anchors' box at the pivot's fractions). The object's
// Transform adds the rest: its local x/y scale and its turn about z, around the pivot; its
// local position is not used.
//
// The parent is the RectTransform of the object's parent; a root canvas, an object with no
// RectTransform above it, or a parent without one resolve against the whole reference screen.
// Resolved results are cached: they are recomputed only when this rectangle's fields, the
// object's transform (hierarchyVersion) or the parent's result changed.
// Setting a field to the value it already has is no change (layout groups write theirs again
// every frame).
class RectTransform final : public Component {
  public:
    // A rectangle in the rectangle's own space: the origin is the pivot, y up.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};

        glm::vec2 max() const noexcept { return min + size; }
        glm::vec2 center() const noexcept { return min + size * 0.5f; }
        bool Contains(glm::vec2 point) const noexcept {
            return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
                   point.y <= min.y + size.y;
        }
    };
    // Bottom left, top left, top right, bottom right.
    using Corners = std::array<glm::vec2, 4>;

    glm::vec2 anchorMin() const noexcept { return anchorMin_; }
    glm::vec2 anchorMax() const noexcept { return anchorMax_; }
    glm::vec2 pivot() const noexcept { return pivot_; }
    glm::vec2 anchoredPosition() const noexcept { return anchoredPosition_; }
    glm::vec2 sizeDelta() const noexcept { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);
    void SetAnchoredPosition(glm::vec2 position);
    void SetSizeDelta(glm::vec2 size);

    // The resolved rectangle (reference pixels, own space) and the map from own space into
    // the canvas's reference pixels.
    const Rect& rect() const;
    const glm::mat3& localToReference() const;
    void GetReferenceCorners(Corners& out) const;
    // The corners in window pixels (origin top left, y down) on the current viewport.
    void GetWindowCorners(Corners& out) const;
    // Whether a window pixel lies inside the rectangle on the current viewport, turned and
    // scaled as drawn.
    bool ContainsWindowPoint(glm::vec2 windowPoint) const;

    // Resolves against `parent` (already resolved this frame, or nullptr for the whole
    // reference screen). `fullScreen` forces the whole reference screen (a root canvas).
    // Called by the canvas walk, which knows both without searching.
    void Refresh(const RectTransform* parent, bool fullScreen) const;
    // The results of the last resolution, without resolving again (right after Refresh).
    const Rect& cachedRect() const noexcept { return rect_; }
    const glm::mat3& cachedLocalToReference() const noexcept { return localToReference_; }
    // Changes whenever the resolved result does.
    std::uint64_t resolvedStamp() const noexcept { return stamp_; }

  private:
    void Resolve() const;
    void Changed() noexcept { ++fieldVersion_; }

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    std::uint64_t fieldVersion_ = 1;

    // Cache of the last resolution and what it was made from.
    mutable Rect rect_;
    mutable glm::mat3 localToReference_{1.0f};
    mutable std::uint64_t stamp_ = 0;
    mutable std::uint64_t seenFieldVersion_ = 0;
    mutable std::uint64_t seenHierarchyVersion_ = 0;
    mutable std::uint64_t seenParentStamp_ = 0;
    mutable const RectTransform* seenParent_ = nullptr;
    mutable bool seenFullScreen_ = false;
};

}  // namespace engine::ui
