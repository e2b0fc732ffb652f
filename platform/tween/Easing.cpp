/*
 * Turns an ease and a progress into an eased fraction by way of tweeny, and converts eases to and
 * from their names. Enum order ties the parts together: an Ease's number is its index in the name
 * table, so FromName and Name are plain index conversions, while Evaluate picks the matching
 * tweeny shape case by case. There is no mutable state here.
 */
#include "platform/tween/Easing.h"

// tweeny's headers use the fixed-width integer types without declaring them.
#include <array>
#include <cctype>
#include <cstdint>

#include <tweeny/tweeny.h>

#include "platform/engine/Log.h"

namespace tween {
namespace {

// The order must be that of the Ease enum: a name out of place would make FromName return another
// ease without any error. A missing entry would leave an empty name at the end, since the array's
// size is fixed by kCount.
constexpr std::array<std::string_view, Easing::kCount> kNames = {
    "linear",          "quadraticIn",   "quadraticOut",   "quadraticInOut",   "cubicIn",
    "cubicOut",        "cubicInOut",    "quarticIn",      "quarticOut",       "quarticInOut",
    "quinticIn",       "quinticOut",    "quinticInOut",   "sinusoidalIn",     "sinusoidalOut",
    "sinusoidalInOut", "exponentialIn", "exponentialOut", "exponentialInOut", "circularIn",
    "circularOut",     "circularInOut", "bounceIn",       "bounceOut",        "bounceInOut",
    "elasticIn",       "elasticOut",    "elasticInOut",   "backIn",           "backOut",
    "backInOut",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be, hence the unsigned char.
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[i]);
        if (std::tolower(left) != std::tolower(right)) {
            return false;
        }
    }
    return true;
}

// A template because each tweeny shape is a type of its own with no common base. Running from 0 to
// 1 makes the result the eased fraction itself: quadraticIn at 0.5 gives 0.25.
template <typename Shape>
float Run(const Shape& shape, float progress) {
    return shape.run(progress, 0.0f, 1.0f);
}

}  // namespace

float Easing::Evaluate(Ease ease, float progress) {
    using E = tweeny::easing;
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // an ease added without its shape.
    switch (ease) {
        case Ease::linear:
            return Run(E::linear, progress);
        case Ease::quadraticIn:
            return Run(E::quadraticIn, progress);
        case Ease::quadraticOut:
            return Run(E::quadraticOut, progress);
        case Ease::quadraticInOut:
            return Run(E::quadraticInOut, progress);
        case Ease::cubicIn:
            return Run(E::cubicIn, progress);
        case Ease::cubicOut:
            return Run(E::cubicOut, progress);
        case Ease::cubicInOut:
            return Run(E::cubicInOut, progress);
        case Ease::quarticIn:
            return Run(E::quarticIn, progress);
        case Ease::quarticOut:
            return Run(E::quarticOut, progress);
        case Ease::quarticInOut:
            return Run(E::quarticInOut, progress);
        case Ease::quinticIn:
            return Run(E::quinticIn, progress);
        case Ease::quinticOut:
            return Run(E::quinticOut, progress);
        case Ease::quinticInOut:
            return Run(E::quinticInOut, progress);
        case Ease::sinusoidalIn:
            return Run(E::sinusoidalIn, progress);
        case Ease::sinusoidalOut:
            return Run(E::sinusoidalOut, progress);
        case Ease::sinusoidalInOut:
            return Run(E::sinusoidalInOut, progress);
        case Ease::exponentialIn:
            return Run(E::exponentialIn, progress);
        case Ease::exponentialOut:
            return Run(E::exponentialOut, progress);
        case Ease::exponentialInOut:
            return Run(E::exponentialInOut, progress);
        case Ease::circularIn:
            return Run(E::circularIn, progress);
        case Ease::circularOut:
            return Run(E::circularOut, progress);
        case Ease::circularInOut:
            return Run(E::circularInOut, progress);
        case Ease::bounceIn:
            return Run(E::bounceIn, progress);
        case Ease::bounceOut:
            return Run(E::bounceOut, progress);
        case Ease::bounceInOut:
            return Run(E::bounceInOut, progress);
        case Ease::elasticIn:
            return Run(E::elasticIn, progress);
        case Ease::elasticOut:
            return Run(E::elasticOut, progress);
        case Ease::elasticInOut:
            return Run(E::elasticInOut, progress);
        case Ease::backIn:
            return Run(E::backIn, progress);
        case Ease::backOut:
            return Run(E::backOut, progress);
        case Ease::backInOut:
            return Run(E::backInOut, progress);
    }
    // Reached only by a number cast to Ease that matches no enumerator; it is treated as linear.
    return progress;
}

// A linear search through the table. The match is on the whole name, so an empty or shortened name
// finds nothing.
std::optional<Ease> Easing::FromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (SameIgnoringCase(name, kNames[i])) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

// The warning gives both the unknown name and the ease used in its place, so the bad entry can be
// found in the data.
Ease Easing::FromNameOr(std::string_view name, Ease fallback) {
    if (const std::optional<Ease> ease = FromName(name)) {
        return *ease;
    }
    engine::Log::Warning("Tween: unknown ease '{}', using '{}'", name, Name(fallback));
    return fallback;
}

std::string_view Easing::Name(Ease ease) {
    // A negative value wraps to a very large index, so the one comparison below catches both ends;
    // anything out of range is named "linear", in line with what Evaluate does for it.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

}  // namespace tween
