#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/math/RandomStream.h"

namespace Kestrow::Pelloran::Level {
class Platform;
}

namespace Kestrow::Pelloran::App {

// The bot: watches the next bar coming (its timing record and how far it has swung) and the
// character's jump curve, and taps so that the bar passes beneath the character and comes to
// rest before the character lands on it; a fireball, which sweeps on without resting, it hops
// so that the fireball crosses beneath while the feet are clear. At skill 1 it times every tap to
// the middle of that window; lower skill adds a human's timing error and reaction delay, drawn from
// its own seeded stream so a seed gives the same run; at 0 it never taps. The error is a person's,
// in real seconds: as the game clock speeds up, the same error costs more of the window. A bot
// that errs late taps late, after the planned moment has passed, as a late player does.
//
// It reads the game through its static instances and answers as an input source, so its taps
// take the same path as a player's.
class Autoplay final : public engine::InputSource {
  public:
    Autoplay(double skill, std::uint64_t seed);

    void Collect(double realtimeSinceStartup, std::vector<engine::InputEvent>& out) override;

    int taps() const noexcept { return taps_; }

  private:
    struct JumpWindow {
        float rise = 0.0f;  // game seconds from the jump's start until the feet clear a bar
        float fall = 0.0f;  // game seconds until they come back down to that height
        bool valid = false;
    };

    // The seconds of game time from now at which the jump should begin for the next bar
    // (negative once that moment has passed), or none when there is no bar to jump.
    std::optional<float> PlanJumpStart(const JumpWindow& window, int& platformIndex);
    // The seconds of game time from now at which to hop the next fireball (it does not rest:
    // it sweeps on through the character's place; negative once the moment has passed), or
    // none when none comes. Reads the bars as PlanJumpStart last refreshed them.
    std::optional<float> PlanFireballHop(const JumpWindow& window, int& fireballIndex) const;
    // The run's bars in creation order, mirrored from the tower as it grows: only the bars
    // added since the last frame are looked up, so a tall tower costs no more than a short one.
    void RefreshPlatforms();
    // The bar at a place of the tower, or none where a bar left it to be placed again on top
    // (its entry here would otherwise name the bar at its new place).
    const Level::Platform* PlatformAt(std::size_t place) const;
    static JumpWindow MeasureJump();
    // A new player's first bar holding for a jump: taps when the character can jump; true
    // while the bar holds (nothing else is planned then).
    bool TapHeldBar(std::vector<engine::InputEvent>& out);
    void Tap(std::vector<engine::InputEvent>& out);
    // Real seconds the tap for `platformIndex` comes after the plan (negative: before it).
    float HumanError(int platformIndex);

    JumpWindow jump_;  // measured once a run, from the character's jump curve
    std::vector<engine::Ref<Level::Platform>> platforms_;
    // The places in platforms_ that held a fireball when they were mirrored, lowest first: a
    // fireball is one from its making, so the hop's search skips every plain bar.
    std::vector<std::size_t> fireballs_;
    std::size_t firstUnsettled_ = 0;  // bars before it have come to rest or been stopped
    std::size_t firstFireball_ = 0;   // into fireballs_: those before it are below firstUnsettled_
    double skill_;
    engine::RandomStream random_;
    int tappedFor_ = -1;  // the bar the last tap was for
    int hoppedFor_ = -1;  // the fireball the last hop was for
    int erredFor_ = -1;   // the bar or fireball the current error was drawn for
    float error_ = 0.0f;  // real seconds, for erredFor_
    int taps_ = 0;
};

}  // namespace Kestrow::Pelloran::App
