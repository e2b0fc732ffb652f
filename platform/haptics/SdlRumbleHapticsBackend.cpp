/*
 * Drives a gamepad's two motors from a haptic request: Perform() picks a pad, converts the
 * intensity to motor speeds and the seconds to milliseconds, and hands them to SDL. The pad is
 * looked up anew for each request through a weak pointer, so this backend does not keep the pad
 * list alive and does nothing once it is gone.
 */
#include "platform/haptics/SdlRumbleHapticsBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"

namespace haptics {
namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;

std::uint16_t Speed(float fraction) {
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    return static_cast<std::uint16_t>(
        std::lround(clamped * static_cast<float>(SdlRumbleHapticsBackend::kFullSpeed)));
}

}  // namespace

SdlRumbleHapticsBackend::SdlRumbleHapticsBackend(std::weak_ptr<const engine::input::Gamepads> pads)
    : gamepads(std::move(pads)) {}

SdlRumbleHapticsBackend::MotorSpeeds SdlRumbleHapticsBackend::SpeedsFor(float intensity) {
    if (!std::isfinite(intensity)) {
        return {};
    }
    const float clamped = std::clamp(intensity, 0.0f, 1.0f);
    // Squaring holds the low motor back: 0.5 gives 16384 low and 32768 high, while 1.0 gives 65535
    // for both.
    return {Speed(clamped * clamped), Speed(clamped)};
}

std::uint32_t SdlRumbleHapticsBackend::MillisecondsFor(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return 1;
    }
    const float milliseconds = std::ceil(seconds * kMillisecondsPerSecond);
    // Compared while still a float, because converting a float that does not fit the integer type
    // is undefined.
    if (milliseconds >= static_cast<float>(kMaxMilliseconds)) {
        return kMaxMilliseconds;
    }
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(milliseconds));
}

void SdlRumbleHapticsBackend::Perform(const HapticRequest& request) {
    SDL_GameController* controller = Target();
    if (controller == nullptr) {
        return;
    }
    const MotorSpeeds speeds = SpeedsFor(request.intensity);
    if (SDL_GameControllerRumble(controller, speeds.low, speeds.high,
                                 MillisecondsFor(request.seconds)) == 0) {
        return;
    }
    // SDL assigns a new instance id on each connection, so a pad that was plugged in again can be
    // reported once more.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (std::find(refusedBy.begin(), refusedBy.end(), id) == refusedBy.end()) {
        refusedBy.push_back(id);
        engine::Log::Warning("Haptics: gamepad {} refused a rumble: {}", id, SDL_GetError());
    }
}

SDL_GameController* SdlRumbleHapticsBackend::Target() const {
    const std::shared_ptr<const engine::input::Gamepads> pads = gamepads.lock();
    if (pads == nullptr) {
        return nullptr;
    }
    // The first pad with rumble wins; one without motors is passed over.
    for (const SDL_JoystickID id : pads->ByRecency()) {
        SDL_GameController* controller = pads->Controller(id);
        if (controller != nullptr && SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            return controller;
        }
    }
    return nullptr;
}

}  // namespace haptics
