#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace sfxgen {

// Every clip the game ships is 48 kHz; the generator works at that rate throughout.
inline constexpr int kSampleRate = 48000;
inline constexpr double kSamplePeriod = 1.0 / kSampleRate;
inline constexpr double kTwoPi = 6.283185307179586476925;

// Mono samples at kSampleRate, nominally within -1..1 (the mixer normalises at the end).
using Signal = std::vector<double>;

// Sample frames covering `seconds`, rounded to the nearest frame; zero for negative lengths.
std::size_t FramesFor(double seconds);

// Equal temperament with A4 = MIDI note 69 = 440 Hz; fractional notes are detuned notes.
double NoteHz(double midiNote);

// Decibels to a linear gain.
double DbToGain(double db);

// Calls sampleAt(t) for t = 0, 1/kSampleRate, ... up to `seconds` and collects the results.
template <class SampleAt>
Signal Render(double seconds, SampleAt&& sampleAt) {
    const std::size_t frames = FramesFor(seconds);
    Signal out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = sampleAt(static_cast<double>(i) * kSamplePeriod);
    }
    return out;
}

}  // namespace sfxgen
