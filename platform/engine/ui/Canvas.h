#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace engine::ui {

// The root of a piece of UI: everything under its object (in child order, which is the draw
// order) is laid out in reference pixels of the 1080x1920 portrait screen and scaled
// uniformly onto the letterboxed game rectangle of the window. Canvases draw back to front
// by `sortOrder`; at equal order a canvas nested in another draws after it, then the one
// enabled first.
//
// A canvas under another canvas draws its own subtree in its own turn (its rectangle still
// resolves against its parent's); a disabled canvas hides everything under it.
// While active and enabled it is registered with UiSystem.
class Canvas final : public Component {
  public:
    int sortOrder() const noexcept { return sortOrder_; }
    void SetSortOrder(int order) noexcept { sortOrder_ = order; }

    // No canvas above it in the hierarchy (active or not).
    bool isRootCanvas() const;
    // Canvases between this one and the top of the hierarchy.
    int nestingDepth() const;

    void OnEnable() override;
    void OnDisable() override;

    // Orders canvases that tie on sortOrder and depth: the order they were enabled in.
    std::uint64_t enableSerial() const noexcept { return enableSerial_; }

  private:
    int sortOrder_ = 0;
    std::uint64_t enableSerial_ = 0;
};

}  // namespace engine::ui
