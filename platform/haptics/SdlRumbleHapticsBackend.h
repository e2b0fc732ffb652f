#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/engine/input/Gamepads.h"
#include "platform/haptics/HapticsBackend.h"

namespace haptics {

// Felt on a gamepad: each request rumbles the most recently used connected pad that has rumble
// motors. With no such pad the request is not felt, and the facade's own log line is its only
// trace. A pad that turns a rumble down is reported once, not on every request.
// Main thread.
class SdlRumbleHapticsBackend : public HapticsBackend {
  public:
    // Motor speeds run 0..0xFFFF in SDL.
    static constexpr std::uint16_t kFullSpeed = 0xFFFF;
    // SDL cuts every rumble off after this long (about 65 s), whatever is asked.
    static constexpr std::uint32_t kMaxMilliseconds = 0xFFFF;

    struct MotorSpeeds {
        std::uint16_t low = 0;   // the heavy, low-frequency motor
        std::uint16_t high = 0;  // the light, high-frequency motor
    };

    explicit SdlRumbleHapticsBackend(std::weak_ptr<const engine::input::Gamepads> gamepads);

    void Perform(const HapticRequest& request) override;

    // A faint pulse is a buzz of the light motor; the heavy motor comes in as the intensity
    // grows, so a strong one thumps. `intensity` is 0..1.
    static MotorSpeeds SpeedsFor(float intensity);
    // At least 1 ms, so a very short tick still starts the motors; at most kMaxMilliseconds.
    static std::uint32_t MillisecondsFor(float seconds);

  private:
    SDL_GameController* Target() const;

    std::weak_ptr<const engine::input::Gamepads> gamepads;
    std::vector<SDL_JoystickID> refusedBy;
};

}  // namespace haptics
