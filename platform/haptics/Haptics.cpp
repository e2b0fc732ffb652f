/*
 * Logs haptic requests and forwards them to the one installed backend, held in a function-local
 * static that starts out with a recording backend. A second, non-owning pointer beside the owner
 * tells whether that backend records, so the two have to change together.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"

namespace haptics {
namespace {

constexpr int kPlainRumble = 0;

struct HapticsState {
    std::unique_ptr<HapticsBackend> backend = std::make_unique<RecordingHapticsBackend>();
    // Members are initialised in the order of declaration, so `backend` has to stay above this
    // line.
    RecordingHapticsBackend* recording = static_cast<RecordingHapticsBackend*>(backend.get());
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

void Haptics::PerformHapticFeedback(FeedbackConstant constant) {
    const int value = static_cast<int>(constant);
    engine::Log::Info("Haptics: feedback {}", value);
    State().backend->Perform({value, kKeyPressIntensity, kKeyPressSeconds});
}

void Haptics::Rumble(float intensity, float seconds) {
    // std::clamp cannot bring a NaN into range, so it is refused before that step.
    if (!std::isfinite(seconds) || seconds <= 0.0F || !std::isfinite(intensity)) {
        engine::Log::Warning("Haptics: rumble of {} for {} s refused", intensity, seconds);
        return;
    }
    const float clamped = std::clamp(intensity, 0.0F, 1.0F);
    engine::Log::Info("Haptics: rumble {} for {} s", clamped, seconds);
    State().backend->Perform({kPlainRumble, clamped, seconds});
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    HapticsState& state = State();
    if (!backend) {
        auto recording = std::make_unique<RecordingHapticsBackend>();
        state.recording = recording.get();
        backend = std::move(recording);
    } else {
        state.recording = dynamic_cast<RecordingHapticsBackend*>(backend.get());
    }
    // Destroys the previous backend; a pointer taken from Recording() before this must not be used
    // afterwards.
    state.backend = std::move(backend);
}

RecordingHapticsBackend* Haptics::Recording() {
    return State().recording;
}

void Haptics::Reset() {
    SetBackend(nullptr);
}

}  // namespace haptics
