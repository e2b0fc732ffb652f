#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

namespace Kestrow::Pelloran::App {

// Keeps the tally of the runs played (the headless summary prints it) and, for the bot,
// starts them: AtOnce presses the start button (Play, or the daily tower's) on the main menu
// at the start, and Retry on the result card at the end of each endless run (the start button
// again whenever the end of a run brings the menu back), as soon as a player could, until it has
// seen `runsWanted` runs end (0: no end). In a scene without the main menu it starts each run on
// the run controller once the last one's "OnGameEnd" chain has reached it.
//
// ByMenus leaves starting to whoever uses the menus (a player, a script) and only counts.
//
// Each level of the progression is a run of its own: one won carries the character into the
// next without the menus and counts as a run ended at the score reached so far.
class RunDriver final : public engine::Component {
  public:
    enum class StartMode { AtOnce, ByMenus };

    // The main menu's play control, as the scene names it.
    static constexpr std::string_view kPlayButton = "Play";
    // The main menu's start of today's tower, pressed in place of Play for a daily session.
    static constexpr std::string_view kDailyButton = "DailyTower";
    // The result card's one-tap start of the next run.
    static constexpr std::string_view kRetryButton = "Retry";

    // The driver hears the end-of-run chain first and hands it on, so the screens after it
    // (which do not hand on) still run, whenever the driver started.
    static constexpr std::int32_t kEndOfRunPriority = 0;

    explicit RunDriver(int runsWanted, StartMode mode = StartMode::AtOnce,
                       std::string_view startButton = kPlayButton)
        : runsWanted_(runsWanted), mode_(mode), startButton_(startButton) {}

    void Start() override;
    void LateUpdate() override;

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
    // The named button, looked up once: the scene is searched only until it has been seen,
    // not in every frame between runs.
    engine::ui::Button* FindButton(std::string_view name, engine::Ref<engine::ui::Button>& kept);

    int runsWanted_;
    StartMode mode_;
    std::string_view startButton_;
    bool waitingToStart_ = false;
    engine::Ref<engine::ui::Button> play_;
    engine::Ref<engine::ui::Button> retry_;
    std::vector<int> scores_;
    long long jumps_ = 0;
    long long perfectJumps_ = 0;
    std::vector<Framework::Events::EventSubscription> subscriptions_;
};

}  // namespace Kestrow::Pelloran::App
