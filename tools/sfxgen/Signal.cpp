/*
 * Converts seconds, MIDI notes and decibels into frames, hertz and gains.
 */
#include "tools/sfxgen/Signal.h"

namespace sfxgen {

namespace {
constexpr double kA4Note = 69.0;
constexpr double kA4Hz = 440.0;
constexpr double kNotesPerOctave = 12.0;
constexpr double kDbPerDecade = 20.0;
}  // namespace

std::size_t FramesFor(double seconds) {
    // The negated test also catches NaN, which would otherwise reach llround.
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

double NoteHz(double midiNote) {
    // Note 81 gives 440 * 2^(12/12) = 880 Hz.
    return kA4Hz * std::exp2((midiNote - kA4Note) / kNotesPerOctave);
}

double DbToGain(double db) {
    return std::pow(10.0, db / kDbPerDecade);
}

}  // namespace sfxgen
