#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class ILayoutElement;
class RectTransform;

// What the UI walks need to know of a component, found once per component type and then
// read with one table lookup: the draw and the hit test visit every component of every
// object each frame, and asking the type system each time costs more than the rest of the
// walk.
class ComponentKinds {
  public:
    enum Kind : std::uint16_t {
        kGraphic = 1U << 0U,
        kCanvas = 1U << 1U,
        kRectMask = 1U << 2U,
        kCanvasGroup = 1U << 3U,
        kLayoutElement = 1U << 4U,  // implements ILayoutElement
        kRectTransform = 1U << 5U,
        kLayoutElementComponent = 1U << 6U,  // the LayoutElement component itself
        kText = 1U << 7U,
        kLayoutGroup = 1U << 8U,
    };
    using Kinds = std::uint16_t;

    static Kinds Of(const Component& component);
    static bool Is(const Component& component, Kind kind) { return (Of(component) & kind) != 0; }
    // Whether any component of the object is of the kind.
    static bool Has(const GameObject& object, Kind kind);
    // The object's RectTransform, or nullptr.
    static RectTransform* RectOf(const GameObject& object);
    // The component as an ILayoutElement, or nullptr.
    static ILayoutElement* AsLayoutElement(Component& component);
};

}  // namespace engine::ui
