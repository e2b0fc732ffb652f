#pragma once

#include "platform/engine/ui/LayoutTypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

// What an object's layout parts say about its size (see ILayoutElement), reference pixels.
// Without any opinion: min 0, preferred 0, flexible 0. Preferred is never below min.
class LayoutUtility {
  public:
    // Min, preferred and flexible together, in one pass over the object's parts.
    static ILayoutElement::Sizes GetSizes(const RectTransform& rect, LayoutAxis axis);
    static float GetMinSize(const RectTransform& rect, LayoutAxis axis);
    static float GetPreferredSize(const RectTransform& rect, LayoutAxis axis);
    static float GetFlexibleSize(const RectTransform& rect, LayoutAxis axis);
    static float GetMinWidth(const RectTransform& rect) {
        return GetMinSize(rect, LayoutAxis::Horizontal);
    }
    static float GetMinHeight(const RectTransform& rect) {
        return GetMinSize(rect, LayoutAxis::Vertical);
    }
    static float GetPreferredWidth(const RectTransform& rect) {
        return GetPreferredSize(rect, LayoutAxis::Horizontal);
    }
    static float GetPreferredHeight(const RectTransform& rect) {
        return GetPreferredSize(rect, LayoutAxis::Vertical);
    }
    static float GetFlexibleWidth(const RectTransform& rect) {
        return GetFlexibleSize(rect, LayoutAxis::Horizontal);
    }
    static float GetFlexibleHeight(const RectTransform& rect) {
        return GetFlexibleSize(rect, LayoutAxis::Vertical);
    }

    // Whether a layout group places this child: active, with a RectTransform, not ignored.
    static bool TakesPartInLayout(const GameObject& child);

    // Lays out everything now (what the frame's draw and hit test do first), for code that
    // reads a laid-out size at once.
    static void ForceRebuildLayoutImmediate();
};

}  // namespace engine::ui
