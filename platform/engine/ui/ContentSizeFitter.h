#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/LayoutTypes.h"

namespace engine::ui {

// Sizes its own rectangle to what its layout parts want (a group's children, a text), so a
// scroll view's content grows with what it holds. Only sizeDelta changes: use it on a
// rectangle whose anchors meet along the fitted axis.
class ContentSizeFitter final : public Component, public ILayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void OnEnable() override;
    void OnDisable() override;
    void ApplyLayout() override;
    int layoutPass() const override { return 0; }
};

}  // namespace engine::ui
