#pragma once

#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui {

// Children one under another, top down.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() noexcept : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine::ui
