#pragma once

#include <glm/vec2.hpp>

namespace Kestrow::Pelloran::Scenes::Menus {

// The points of a parent rectangle the screens are laid out from, (0, 0) its bottom left and
// (1, 1) its top right (y up, as on the canvas). Pin makes the same point the element's pivot,
// so an element pinned to kTopLeft with a position of {48, -48} has its own top left corner
// 48 px in from the parent's.
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};

}  // namespace Kestrow::Pelloran::Scenes::Menus
