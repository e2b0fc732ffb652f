#pragma once

namespace sfxgen {

// A value moving from `from` to `to` over `seconds`, held at either end outside that span.
// Exponential sweeps (the default) move by equal ratios per second: the way pitch and filter
// cutoffs should glide, so a rise by an octave sounds even from start to end. `from` and
// `to` must then be positive. `ease` > 1 lingers at the start, < 1 rushes away from it.
struct Sweep {
    enum class Shape { Exponential, Linear };

    double from = 1.0;
    double to = 1.0;
    double seconds = 1.0;
    Shape shape = Shape::Exponential;
    double ease = 1.0;

    double At(double t) const;
};

}  // namespace sfxgen
