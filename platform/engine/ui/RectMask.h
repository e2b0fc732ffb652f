#pragma once

#include "platform/engine/Component.h"

namespace engine::ui {

// Cuts what is drawn below its object to its rectangle (the window-aligned box around it, as
// drawn), and keeps the parts cut away out of the hit test: a scroll view's viewport.
class RectMask final : public Component {};

}  // namespace engine::ui
