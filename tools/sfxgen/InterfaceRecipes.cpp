#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Mixer.h"
#include "tools/sfxgen/Noise.h"
#include "tools/sfxgen/OnePole.h"
#include "tools/sfxgen/Recipes.h"
#include "tools/sfxgen/Strike.h"

namespace sfxgen::recipe {

namespace {
// Toggle tones: a fifth apart (A5 and E6), rising for on and falling for off.
constexpr double kToggleLowHz = 880.0;
constexpr double kToggleHighHz = 1318.5;
constexpr double kToggleLength = 0.12;
constexpr double kToggleSecond = 0.055;

Clip Toggle(double firstHz, double secondHz) {
    Mixer mix(kToggleLength, 1);
    const auto tone = [](double hz, double length) {
        return instrument::Blip(Sweep{.from = hz, .to = hz}, length, Waveform::Triangle, 0.003);
    };
    mix.Add(tone(firstHz, kToggleSecond), 0.0, 0.8);
    mix.Add(tone(secondHz, kToggleLength - kToggleSecond), kToggleSecond);
    return mix.Finish(kInterfacePeak, 0.001, 0.008);
}
}  // namespace

Clip MenuSwoosh() {
    // A slow-breathing sweep of air: it moves, but never hisses.
    constexpr double kLength = 0.3;
    Mixer mix(kLength, 1);
    mix.Add(instrument::Whoosh(401, Sweep{.from = 380.0, .to = 1250.0, .seconds = 0.2, .ease = 0.7},
                               kLength, 1.6, 0.11));
    mix.Add(instrument::Whoosh(409, Sweep{.from = 220.0, .to = 650.0, .seconds = 0.2}, kLength, 0.6,
                               0.12),
            0.0, 0.7);
    return mix.Finish(kInterfacePeak);
}

Clip UiClick() {
    // A short wooden tick: a falling high tone with a rounded attack and a whisper of noise.
    constexpr double kLength = 0.05;
    Noise noise(419);
    OnePole soften;
    const Strike tickEnv{.attack = 0.0008, .decay = 0.004, .length = kLength};
    const Signal tick = Render(
        kLength, [&](double t) { return tickEnv.Level(t) * soften.Lowpass(noise.Next(), 4000.0); });
    Mixer mix(kLength, 1);
    mix.Add(instrument::Blip(Sweep{.from = 1700.0, .to = 1250.0, .seconds = 0.03}, 0.04,
                             Waveform::Sine, 0.0025));
    mix.Add(tick, 0.0, 0.5);
    return mix.Finish(0.8 * kInterfacePeak, 0.002, 0.006);
}

Clip ToggleOn() {
    return Toggle(kToggleLowHz, kToggleHighHz);
}

Clip ToggleOff() {
    return Toggle(kToggleHighHz, kToggleLowHz);
}

}  // namespace sfxgen::recipe
