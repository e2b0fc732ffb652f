#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input/ScriptedInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
class GameManager;
class Player;
}  // namespace Kestrow::Pelloran::Gameplay

namespace Kestrow::Pelloran::Level {
class ChunksManager;
class Platform;
}  // namespace Kestrow::Pelloran::Level

namespace Kestrow::Pelloran::Integration {

// Counts one bus event for as long as it lives. A priority-chain event (such as
// "OnGameEnd") reaches only the chain, so it is heard with `inPriorityChain`.

// The real game scene in a fresh data folder, played frame by frame with scripted taps.
// Taps are timed from the bars' own state (how far the next bar has swung, or how long it
// still waits) and the character's jump curve, the way a careful player would.
class GameSceneFixture : public testsupport::EngineFixture {
  protected:
    static constexpr std::uint64_t kSeed = 7;
    // Longest a helper plays before giving up, in frames of 1/60 s.
    static constexpr int kFrameBudget = 60 * 20;
    // Longest a helper waits for a menu's button to come in, in frames.
    static constexpr int kMenuFrameBudget = 60 * 10;

    GameSceneFixture();
    // Gives the day tracking back its real clock.
    ~GameSceneFixture() override;
    // Unloads the game scene while the data folder still exists, so what it saves on the
    // way out lands there.
    void TearDown() override;

    // Seeds the shared random stream and (re)builds the scene, as a new session would.
    void LoadScene(std::uint64_t seed);
    void StartRun();

    // Queues a tap and plays the frame that reads it.
    void TapNow();
    // Plays frames until `done` holds; false when the budget ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = kFrameBudget);
    bool RunUntilEvent(std::string_view eventName, int maxFrames = kFrameBudget,
                       bool inPriorityChain = false);
    // Clicks the button of that name once it is on screen and takes taps; false when it
    // never did.
    bool ClickWhenReady(std::string_view name);

    // The next bar at the character's level or above that is still to come to rest.
    Level::Platform* NextBar() const;
    // Game seconds from now until `bar` comes to rest, if nothing stops it.
    static float SecondsUntilRest(const Level::Platform& bar);
    // Plays until `secondsUntilTap` (game seconds, read each frame) falls within half a
    // frame and taps; false when it never did or the run ended first.
    bool TapWhen(const std::function<float()>& secondsUntilTap);
    // Game seconds from now at which a jump should start so that NextBar passes beneath;
    // negative when there is no such bar.
    float PlannedJumpStart() const;
    // Plays until the planned moment for the next bar and taps; false when none came.
    bool JumpNextBar();
    // JumpNextBar, then plays until the character stands again; false when it did not land.
    bool LandNextBar();
    // Lands `landings` bars, then stands still until a bar sweeps the character off; the
    // run's score, or -1 when the run did not go that way.
    int PlayRunToDeath(int landings);
    // Plays through the end of a run until the tower is cleared for the next one.
    bool RunUntilReset();
    // Game seconds from the start of a jump until the feet come down on the next level.
    float LandingDelay() const;

    Gameplay::Player& player() const;
    Gameplay::GameManager& manager() const;
    Level::ChunksManager& chunks() const;
    engine::ScriptedInput& input() const { return *input_; }

    testsupport::ScopedDataFolder data;
    // Whether a scene loaded from now on guides a first run (see ChunksManager::guideFirstRun).
    bool guideFirstRun = false;
    // The player cohort the publisher reports to scenes loaded from now on; empty: its default.
    std::string cohort;
    // The character's jump timer (seconds of physics time) on the last frame it was in the
    // air during LandNextBar: the landing came within one step after it.
    float lastAirTime = 0.0f;

  private:
    struct JumpWindow {
        float rise = 0.0f;  // game seconds until the feet clear a bar one level up
        float fall = 0.0f;  // game seconds until they come back down to it
    };
    JumpWindow MeasureJump() const;

    engine::ScriptedInput* input_ = nullptr;
};

}  // namespace Kestrow::Pelloran::Integration
