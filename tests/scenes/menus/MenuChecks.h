#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace Kestrow::Pelloran::Scenes::Menus {

// What the house rules ask of everything a screen shows, checked on the objects under a
// root as they stand now (shown ones only): each finding is one line naming the element.
//
// - Bounds: every drawn graphic lies on the 1080x1920 screen (what a scroll view's mask cuts
//   away does not count).
// - Touch: every control that takes input is at least 120 px each way as drawn.
// - Text: every shown string is at least 36 px, reads against its ground at 4.5:1 or better
//   (the ground is the outline when the text has one, else the opaque panel behind it with
//   whatever translucent layers lie between; 3:1 for a lone symbol, an icon), and its lines,
//   laid out as they will be drawn, fit its box.
std::vector<std::string> CheckBounds(engine::GameObject& root);
std::vector<std::string> CheckTouchTargets(engine::GameObject& root);
std::vector<std::string> CheckTexts(engine::GameObject& root);

}  // namespace Kestrow::Pelloran::Scenes::Menus
