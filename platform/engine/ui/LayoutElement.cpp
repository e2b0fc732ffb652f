/*
 * Answers each size query with the field for the requested axis, passing a negative value through
 * unchanged so the caller sees it as unset.
 */
#include "platform/engine/ui/LayoutElement.h"

namespace engine::ui {

float LayoutElement::LayoutMinSize(LayoutAxis axis) {
    return axis == LayoutAxis::Horizontal ? minWidth : minHeight;
}

float LayoutElement::LayoutPreferredSize(LayoutAxis axis) {
    return axis == LayoutAxis::Horizontal ? preferredWidth : preferredHeight;
}

float LayoutElement::LayoutFlexibleSize(LayoutAxis axis) {
    return axis == LayoutAxis::Horizontal ? flexibleWidth : flexibleHeight;
}

}  // namespace engine::ui
