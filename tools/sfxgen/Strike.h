#pragma once

namespace sfxgen {

// A struck sound's envelope: a short rise, then an exponential decay with time constant
// `decay` seconds, like a bar, bell or drum head left to ring. `length` ends it with a short
// fade, so a clip cut there stays free of clicks.
struct Strike {
    double attack = 0.002;
    double decay = 0.1;
    double length = 1.0;

    double Level(double t) const;
};

}  // namespace sfxgen
