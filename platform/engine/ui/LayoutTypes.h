#pragma once

namespace engine::ui {

// Space kept free inside a layout group's rectangle, reference pixels.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const noexcept { return left + right; }
    float vertical() const noexcept { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// 0: widths (x), 1: heights (y).
enum class LayoutAxis { Horizontal = 0, Vertical = 1 };

// What a component tells a layout about the size its object would like, reference pixels
// along one axis. A negative answer means "no opinion"; among the components of an object
// the answers of the highest priority that has one win (the largest of them).
class ILayoutElement {
  public:
    struct Sizes {
        float min = -1.0f;
        float preferred = -1.0f;
        float flexible = -1.0f;
    };

    virtual float LayoutMinSize(LayoutAxis axis) = 0;
    virtual float LayoutPreferredSize(LayoutAxis axis) = 0;
    virtual float LayoutFlexibleSize(LayoutAxis axis) = 0;
    // All three at once, for elements that work them out together.
    virtual Sizes LayoutSizes(LayoutAxis axis) {
        return {LayoutMinSize(axis), LayoutPreferredSize(axis), LayoutFlexibleSize(axis)};
    }
    virtual int layoutPriority() const { return 0; }

  protected:
    ~ILayoutElement() = default;
};

// Something that sets rectangles: run parents first, each object's fitter before its group.
class ILayoutController {
  public:
    virtual void ApplyLayout() = 0;
    // Orders controllers on one object: lower first.
    virtual int layoutPass() const = 0;

  protected:
    ~ILayoutController() = default;
};

}  // namespace engine::ui
