#pragma once

#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui {

// Children side by side, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() noexcept : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine::ui
