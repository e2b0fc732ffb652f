#pragma once

#include <cstddef>

#include "tools/sfxgen/Clip.h"
#include "tools/sfxgen/Mastering.h"
#include "tools/sfxgen/Reverb.h"
#include "tools/sfxgen/Signal.h"

namespace sfxgen {

// The bus a recipe builds its clip on: voices are placed at a time with a gain and a pan,
// an optional room is added, and Finish masters the result to a peak. On a Loop mixer
// whatever rings past the end carries on from the start, as it will when the game loops it.
class Mixer {
  public:
    Mixer(double seconds, int channels, Edge edge = Edge::OneShot);

    // `pan` runs from -1 (left) to 1 (right) at equal power; a mono mixer ignores it.
    void Add(const Signal& voice, double atSeconds = 0.0, double gain = 1.0, double pan = 0.0);
    // Adds another mix of the same shape, sample for sample.
    void Add(const Mixer& other);
    // Adds the room's answer to everything mixed so far, `wet` times its level.
    void AddReverb(const ReverbSettings& settings, double wet);

    // Free of DC, gently limited, faded at its edges (a one-shot only) and scaled to `peak`.
    Clip Finish(double peak, double fadeIn = kFadeIn, double fadeOut = kFadeOut) const;
    // The bare sum, for a recipe that masters several mixes together.
    const Clip& mix() const { return clip_; }
    std::size_t frames() const { return clip_.frames(); }

    // Short enough to keep a sharp attack, long enough that no edge clicks.
    static constexpr double kFadeIn = 0.002;
    static constexpr double kFadeOut = 0.012;
    // Where the limiter starts to bend, as a fraction of the mix's own peak.
    static constexpr double kLimiterKnee = 0.8;

  private:
    Clip clip_;
    Edge edge_;
};

}  // namespace sfxgen
