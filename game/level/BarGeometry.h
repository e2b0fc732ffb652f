#pragma once

#include <glm/vec3.hpp>

namespace Kestrow::Pelloran::Level {

// The shape of one bar of the tower, in metres, in the bar's own frame (origin on the tower's
// vertical axis at the bar's level, y up, the bar lying along +z).
//
// Why these numbers:
// - The character stands at (0, y, -8.7). A bar's yaw goes from 90 (or 270) to 180 degrees;
//   yaw 180 turns local +z into world -z, so a bar lying along local +z from the axis reaches
//   the character's spot when it rests. kLength 10 covers z from 0 to -10 at rest, i.e. the
//   character's 0.5 radius on both sides of -8.7 with 0.8 to spare beyond it.
// - One level per platform: kLevelHeight 1 and kThickness 1, so a resting bar's top is the
//   floor of the next level and the swinging bar of that level fills it from floor to ceiling.
//   The character (radius 0.5, 1 tall, centre 1 above the bar it stands on, the run helper's
//   numbers) therefore sits exactly inside the next bar's level: a bar that arrives while it
//   stands hits its side. Its centre stands 1.0 above the bar's centre, clear of the 0.85 that
//   separates a landing from a side hit.
// - The jump lifts the character's feet 1.3 at the peak; they are above the new bar's top (1.0
//   above the old top) for about 0.29 s of a 0.6 s jump, so a bar arriving then passes beneath.
// - kWidth 2: the bar's edge reaches the character's body when the bar's axis is
//   asin((1 + 0.5) / 8.7) = 9.9 degrees short of 180, the last 0.11 s of a 90 degree/s swing.
//   A character that comes down in that span lands on a bar still swinging, while the bar's top
//   is under its centre (within asin(1 / 8.7) = 6.6 degrees of 180), and stops it there: a
//   little off 180, so that landing is not perfect; one that is still in the air when the bar
//   rests lands at exactly 180.
struct BarGeometry {
    static constexpr float kLevelHeight = 1.0f;
    static constexpr float kThickness = 1.0f;
    static constexpr float kWidth = 2.0f;
    static constexpr float kLength = 10.0f;
    static constexpr float kCharacterDistance = 8.7f;  // from the tower's axis

    static constexpr glm::vec3 Size() { return {kWidth, kThickness, kLength}; }
    static constexpr glm::vec3 Centre() { return {0.0f, 0.0f, kLength / 2.0f}; }
};

}  // namespace Kestrow::Pelloran::Level
