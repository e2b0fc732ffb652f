#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Menu {

// Keeps this UI element just after a text whose width changes (an icon after a number):
// whenever the text changes, the element moves horizontally to the text's anchored position
// plus the text's laid-out width plus `fixedOffset`, its vertical position unchanged. Both
// rectangles are read in their parent's space, so the two share a parent.
class MenuTextAlign : public engine::Component {
  public:
    void Update() override;

    engine::Ref<engine::ui::Text> alignTarget;
    // Reference pixels.
    float fixedOffset = -20.0F;
    // The text the element was last placed for.
    std::string currText;
};

}  // namespace Kestrow::Framework::Menu
