#pragma once

#include "platform/engine/math/AnimationCurve.h"

namespace Kestrow::Framework::Animation {

// Curves over 0..1 for animation descriptions, so scene code names the feel it wants
// instead of writing keys.
class AnimationCurves {
  public:
    // The height an overshoot curve rises to before settling at 1.
    static constexpr float kDefaultOvershoot = 1.1f;

    static engine::AnimationCurve Linear();
    // Fast start, gentle stop: 1 - (1 - t)^2.
    static engine::AnimationCurve EaseOut();
    // Gentle start, fast stop: t^2.
    static engine::AnimationCurve EaseIn();
    // Gentle at both ends.
    static engine::AnimationCurve EaseInOut();
    // Eases out past 1 to `peak`, then settles back to 1 (a pop).
    static engine::AnimationCurve Overshoot(float peak = kDefaultOvershoot);
};

}  // namespace Kestrow::Framework::Animation
