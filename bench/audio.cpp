// Cost of playing a named sound: on the silent backend headless runs use, and on OpenAL
// Soft's loopback device (the same mixing code as the speakers, minus the device), with the
// pool idle and with every voice busy (each play then takes the oldest voice). Reported per
// play: the time, and "allocs" = heap allocations counted by the replaced global operator new.
// A loopback play does not include mixing: the device mixes only when asked.

#include "platform/audio/Audio.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/AllocationCounter.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/engine/DesignerAsset.h"

namespace {

constexpr int kRate = 48000;
constexpr double kToneHz = 440.0;
constexpr double kToneSeconds = 0.05;
constexpr double kToneLevel = 0.3 * 32767.0;
constexpr std::size_t kFramesBetweenPlays = 256;

void ReportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t allocations = bench::AllocationCount() - before;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_PlayByNameSilent(benchmark::State& state) {
    audio::Audio::Reset();
    audio::Audio::Play("CharacterLand");
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        audio::Audio::Play("CharacterLand");
    }
    ReportAllocations(state, before);
    audio::Audio::Reset();
}
BENCHMARK(BM_PlayByNameSilent);

// A short tone made in code, and a bank of the game's shape around it.
std::unique_ptr<audio::OpenAlAudioBackend> LoopbackBackend() {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kToneSeconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * kToneHz * static_cast<double>(i) / kRate;
        samples[i] = static_cast<std::int16_t>(std::lround(kToneLevel * std::sin(phase)));
    }
    audio::Audio::Reset();
    audio::Audio::AddClip(audio::AudioClip::FromSamples("tone", kRate, 1, std::move(samples)));
    const auto bank = nlohmann::json::parse(R"({
      "categories": [{"name": "SFX", "mixerGroup": "SFX"}],
      "sounds": [{"name": "CharacterLand", "clips": ["tone", "tone"], "category": "SFX",
                  "randomVolume": [0.8, 1], "randomPitch": [0.8, 1], "maxSimultaneous": 4}]})");
    audio::OpenAlOptions options;
    options.loopback = true;
    return audio::OpenAlAudioBackend::Create(
        audio::SoundBank::FromAsset(engine::DesignerAsset::FromJson(bank, "bench bank")), options);
}

// Between plays the device mixes a few milliseconds, so voices end and free up as in play.
void BM_PlayByNameLoopbackIdlePool(benchmark::State& state) {
    auto backend = LoopbackBackend();
    if (!backend) {
        state.SkipWithError("no loopback device");
        return;
    }
    audio::OpenAlAudioBackend* raw = backend.get();
    audio::Audio::SetBackend(std::move(backend));
    std::vector<float> mix(kFramesBetweenPlays * 2);
    audio::Audio::Play("CharacterLand");
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        audio::Audio::Play("CharacterLand");
        state.PauseTiming();
        raw->Render(mix);
        state.ResumeTiming();
    }
    ReportAllocations(state, before);
    audio::Audio::Reset();
}
BENCHMARK(BM_PlayByNameLoopbackIdlePool);

// Nothing is mixed: every voice stays busy and each play takes the oldest of its sound.
void BM_PlayByNameLoopbackBusyPool(benchmark::State& state) {
    auto backend = LoopbackBackend();
    if (!backend) {
        state.SkipWithError("no loopback device");
        return;
    }
    audio::Audio::SetBackend(std::move(backend));
    for (int i = 0; i < 8; ++i) {
        audio::Audio::Play("CharacterLand");
    }
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        audio::Audio::Play("CharacterLand");
    }
    ReportAllocations(state, before);
    audio::Audio::Reset();
}
BENCHMARK(BM_PlayByNameLoopbackBusyPool);

}  // namespace
