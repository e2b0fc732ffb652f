#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One press of the pointer as the UI sees it, from down to up. Positions are reference
// pixels of the canvas space (1080x1920, origin bottom left, y up), as rectangles are laid
// out; `windowPosition` is the same point in window pixels.
//
// A handler may call Use() to tell the handlers after it on the same event that it was
// taken care of; the event system itself never looks at it.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 windowPosition{0.0f};
    // Where the press went down.
    glm::vec2 pressPosition{0.0f};
    // Movement since the previous event of this press.
    glm::vec2 delta{0.0f};

    // The object under the pointer now (the topmost raycast target's), or empty.
    Ref<GameObject> pointerEnter;
    // The object the press went down on, before any handler search.
    Ref<GameObject> rawPointerPress;
    // The object that took the down (nearest down or click handler up from the press), until
    // the press ends or a drag takes it over.
    Ref<GameObject> pointerPress;
    // The object that takes the drags of this press (nearest drag handler), or empty.
    Ref<GameObject> pointerDrag;

    bool dragging = false;
    // Still a click if released over the pressed object (a drag ends that).
    bool eligibleForClick = false;
    // Seconds of unscaled time when the press went down.
    float pressTime = 0.0f;

    bool used() const noexcept { return used_; }
    void Use() noexcept { used_ = true; }
    void ResetUsed() noexcept { used_ = false; }

  private:
    bool used_ = false;
};

}  // namespace engine::ui
