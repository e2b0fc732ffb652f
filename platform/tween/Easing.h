#pragma once

#include <optional>
#include <string_view>

namespace tween {

// The shapes a tween can follow from its start to its end: tweeny's set, under tweeny's
// names. Designer data names them as strings (`Easing::FromName`).
enum class Ease {
    linear,
    quadraticIn,
    quadraticOut,
    quadraticInOut,
    cubicIn,
    cubicOut,
    cubicInOut,
    quarticIn,
    quarticOut,
    quarticInOut,
    quinticIn,
    quinticOut,
    quinticInOut,
    sinusoidalIn,
    sinusoidalOut,
    sinusoidalInOut,
    exponentialIn,
    exponentialOut,
    exponentialInOut,
    circularIn,
    circularOut,
    circularInOut,
    bounceIn,
    bounceOut,
    bounceInOut,
    elasticIn,
    elasticOut,
    elasticInOut,
    backIn,
    backOut,
    backInOut,
};

// Evaluation and names of the eases. Allocation-free; main thread or any other.
class Easing {
  public:
    static constexpr int kCount = static_cast<int>(Ease::backInOut) + 1;

    // The eased fraction at `progress` (0 at the start, 1 at the end). Back and elastic
    // shapes leave 0..1 on the way, as they are meant to.
    static float Evaluate(Ease ease, float progress);

    // Case-insensitive: "quadraticInOut", "QuadraticInOut" and "quadraticinout" are one ease.
    static std::optional<Ease> FromName(std::string_view name);
    // As FromName; an unknown name is logged once per call and gives `fallback`.
    static Ease FromNameOr(std::string_view name, Ease fallback);
    static std::string_view Name(Ease ease);
};

}  // namespace tween
