#pragma once

#include <cstdint>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::App {

// Plays runs back to back where the menus will later stand: it starts the first run, and at
// the end of each run's "OnGameEnd" chain (where the end screen would open the main menu) it
// starts the next, until it has seen `runsWanted` runs end (0: no end). It keeps the tally
// the headless summary prints.
//
// OnTap waits for the player instead: each run starts with a tap (pointer or tap key) once
// the last one's chain is over. It starts the run after the frame's Update, so the tap that
// starts a run is not also the run's first jump.
class RunDriver final : public engine::Component {
  public:
    enum class StartMode { AtOnce, OnTap };

    // The end-of-run screens hold priorities 1 and 2; the driver waits behind them.
    static constexpr std::int32_t kEndOfRunPriority = 2;

    explicit RunDriver(int runsWanted, StartMode mode = StartMode::AtOnce)
        : runsWanted_(runsWanted), mode_(mode) {}

    void Start() override;
    void LateUpdate() override;

    // Between runs, waiting for the tap that starts the next (OnTap only).
    bool waitingForTap() const noexcept { return waitingForTap_; }

    bool finished() const noexcept { return runsWanted_ > 0 && runsEnded() >= runsWanted_; }
    int runsEnded() const noexcept { return static_cast<int>(scores_.size()); }
    const std::vector<int>& scores() const noexcept { return scores_; }
    long long jumps() const noexcept { return jumps_; }
    long long perfectJumps() const noexcept { return perfectJumps_; }

  private:
    using Args = Framework::Events::GameEventArgs;
    void OnGameEnd(const void* sender, const Args& args);
    void OnScore(const void* sender, const Args& args);
    void OnJumps(const void* sender, const Args& args);
    void OnPerfectJumps(const void* sender, const Args& args);

    void RunEnded();

    int runsWanted_;
    StartMode mode_;
    bool waitingForTap_ = false;
    std::vector<int> scores_;
    long long jumps_ = 0;
    long long perfectJumps_ = 0;
    std::vector<Framework::Events::EventSubscription> subscriptions_;
};

}  // namespace Kestrow::Pelloran::App
