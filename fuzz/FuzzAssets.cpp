#include "fuzz/FuzzAssets.h"

#include <array>

#include "platform/engine/math/AnimationCurve.h"

namespace fuzz {

void FuzzAssets::Sample(const engine::AnimationCurve& curve) {
    // Play reads curves over 0..1; the ends and beyond check the clamping.
    constexpr std::array kTimes = {-1.0F, 0.0F, 0.25F, 0.5F, 0.75F, 1.0F, 2.0F};
    for (const float time : kTimes) {
        static_cast<void>(curve.Evaluate(time));
    }
}

}  // namespace fuzz
