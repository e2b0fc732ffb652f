#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/LayoutTypes.h"

namespace engine::ui {

// Overrides what a layout group reads of its object: a field left negative keeps what the
// object's other parts say (a text's width, a nested group's children); an ignored element
// is left where it is and takes no room.
class LayoutElement final : public Component, public ILayoutElement {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    // Shares of the room left over once every child has its preferred size.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    float LayoutMinSize(LayoutAxis axis) override;
    float LayoutPreferredSize(LayoutAxis axis) override;
    float LayoutFlexibleSize(LayoutAxis axis) override;
    int layoutPriority() const override { return 1; }
};

}  // namespace engine::ui
