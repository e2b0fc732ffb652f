#pragma once

namespace engine::ui {

// Where a text sits in its rectangle: vertically upper/middle/lower, horizontally
// left/centre/right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine::ui
