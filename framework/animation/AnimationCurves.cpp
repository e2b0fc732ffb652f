#include "framework/animation/AnimationCurves.h"

#include <vector>

namespace Kestrow::Framework::Animation {
namespace {

// With these tangents a Hermite segment over 0..1 is exactly quadratic: slope 2 at the
// end that moves fast, 0 at the end that rests.
constexpr float kQuadraticSlope = 2.0f;
// Where an overshoot curve peaks: most of the time rising, the rest settling.
constexpr float kOvershootPeakTime = 0.7f;

}  // namespace

engine::AnimationCurve AnimationCurves::Linear() {
    return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

engine::AnimationCurve AnimationCurves::EaseOut() {
    return engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, kQuadraticSlope, kQuadraticSlope},
        {1.0f, 1.0f, 0.0f, 0.0f},
    });
}

engine::AnimationCurve AnimationCurves::EaseIn() {
    return engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, kQuadraticSlope, kQuadraticSlope},
    });
}

engine::AnimationCurve AnimationCurves::EaseInOut() {
    return engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

engine::AnimationCurve AnimationCurves::Overshoot(float peak) {
    // The rise is an ease-out scaled to reach the peak at its time; the settle is flat at
    // both ends, so the curve turns smoothly at the peak and comes to rest at 1.
    const float riseSlope = kQuadraticSlope * peak / kOvershootPeakTime;
    return engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, riseSlope, riseSlope},
        {kOvershootPeakTime, peak, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.0f},
    });
}

}  // namespace Kestrow::Framework::Animation
