/*
 * Voices are summed into one or two channel buffers of fixed length, which AddReverb then adds to
 * and Finish masters. AddReverb hears only what is already in the buffers, so a voice added later
 * stays dry. Finish works on a copy and leaves the mix itself unchanged.
 */
#include "tools/sfxgen/Mixer.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

Mixer::Mixer(double seconds, int channels, Edge edge) : edge_(edge) {
    const auto count = static_cast<std::size_t>(std::clamp(channels, 1, 2));
    clip_.channels.assign(count, Signal(FramesFor(seconds), 0.0));
}

void Mixer::Add(const Signal& voice, double atSeconds, double gain, double pan) {
    const std::size_t frames = clip_.frames();
    if (frames == 0) {
        return;
    }
    // Pan maps to an angle from 0 to a quarter turn, and the square root of 2 below makes the
    // centre neutral. Pan 0 gives both channels exactly `gain`; hard left gives about 1.414 times
    // `gain` on the left and nothing on the right.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kTwoPi / 8.0;
    const bool stereo = clip_.channels.size() == 2;
    const double gains[2] = {stereo ? gain * std::cos(angle) * std::sqrt(2.0) : gain,
                             stereo ? gain * std::sin(angle) * std::sqrt(2.0) : gain};
    const std::size_t start = FramesFor(atSeconds);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t at = start + i;
        if (at >= frames) {
            if (edge_ == Edge::OneShot) {
                break;
            }
            // The remainder handles voices that wrap more than once or start past the end. In a 16
            // s loop, a half-second voice placed at 15.75 s finishes in the loop's first quarter
            // second.
            at %= frames;
        }
        for (std::size_t c = 0; c < clip_.channels.size(); ++c) {
            clip_.channels[c][at] += gains[c] * voice[i];
        }
    }
}

void Mixer::Add(const Mixer& other) {
    const std::size_t channels = std::min(clip_.channels.size(), other.clip_.channels.size());
    const std::size_t frames = std::min(clip_.frames(), other.clip_.frames());
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t i = 0; i < frames; ++i) {
            clip_.channels[c][i] += other.clip_.channels[c][i];
        }
    }
}

void Mixer::AddReverb(const ReverbSettings& settings, double wet) {
    Reverb room(settings);
    const std::size_t frames = clip_.frames();
    const bool stereo = clip_.channels.size() == 2;
    Signal& left = clip_.channels.front();
    // On a mono mix this is the same channel as `left`, so the room gets equal input on both
    // sides.
    Signal& right = clip_.channels.back();
    auto input = [&](std::size_t i) { return StereoSample{.left = left[i], .right = right[i]}; };
    // The first pass fills the room with the loop's own tail, so the kept pass starts with the
    // ringing that its end leaves behind. A one-shot starts in a silent room, and its tail is cut
    // at the clip's end.
    if (edge_ == Edge::Loop) {
        for (std::size_t i = 0; i < frames; ++i) {
            room.Process(input(i));
        }
    }
    Clip answer;
    answer.channels.assign(2, Signal(frames, 0.0));
    for (std::size_t i = 0; i < frames; ++i) {
        const StereoSample out = room.Process(input(i));
        answer.channels[0][i] = out.left;
        answer.channels[1][i] = out.right;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        if (stereo) {
            left[i] += wet * answer.channels[0][i];
            right[i] += wet * answer.channels[1][i];
        } else {
            left[i] += wet * 0.5 * (answer.channels[0][i] + answer.channels[1][i]);
        }
    }
}

Clip Mixer::Finish(double peak, double fadeIn, double fadeOut) const {
    Clip out = clip_;
    for (Signal& channel : out.channels) {
        RemoveDc(channel, edge_);
    }
    // The limiter's knee is a fraction of full scale, so the peak must be 1 here for it to act
    // alike on quiet and loud mixes.
    Normalise(out, 1.0);
    for (Signal& channel : out.channels) {
        SoftLimit(channel, kLimiterKnee);
        // Fading a loop would leave a dip at every repeat.
        if (edge_ == Edge::OneShot) {
            FadeEdges(channel, fadeIn, fadeOut);
        }
    }
    // Limiting and fading lower the peak, so it is scaled again to land on `peak`.
    Normalise(out, peak);
    return out;
}

}  // namespace sfxgen
