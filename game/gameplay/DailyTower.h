#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Gameplay {

// Today's tower: an endless run whose bars are drawn from a seed made of the calendar date, so
// that every player meets the same tower on the same day, on any machine (runs are already
// decided by their seed). Its best is kept for its date beside the usual best.
//
// A daily run is still an endless run, and players count it as one: it adds to the run count,
// the jumps, the perfect jumps and the currency statistics, and pays its pickups. What it
// leaves alone are the score records of the ordinary tower, in the preferences (the high
// score, the average, the last score, today's best) and among the statistics (the top score
// the menu's card shows, the average scores, today's best score): its score is announced as
// "UpdateDailyScore" rather than "UpdateScore". The daily tower is one fixed tower shared by
// everyone, and a score on it says something else than a score on the player's own towers; mixing
// the two would let a lucky daily tower stand as the high score the ordinary run's markers chase.
// So its best is its own, kept with its date, and the next day starts from nothing.
//
// Lives on the run controller's object. The main menu's button calls Play; the ordinary Play
// and every preset level call LeaveDaily; the run controller asks BeginRun at the start of
// every endless run (so Retry replays today's tower) and hands it the score at the end.
class DailyTower : public engine::Component {
  public:
    static inline engine::Ref<DailyTower> instance;

    // Save-layer keys of the best on a daily tower and the date of the tower it was set on.
    static constexpr std::string_view kBestScoreKey = "DailyTowerBest";  // int
    static constexpr std::string_view kBestDateKey = "DailyTowerDate";   // text, "2027-01-10"

    void Awake() override;
    void OnDestroy() override;

    // Whether the endless run being played (or last played) is a daily one.
    static bool IsDailyRun();
    // The best score on the tower of TowerDate(); 0 until one is played that day.
    static int TodayBest();
    // The best on the tower of the daily run being played (or last played): what it has to beat.
    static int RunBest();
    // Today's local date, or the date the command line asked for.
    static std::chrono::year_month_day TowerDate();
    // Plays the tower of `date` in place of today's (the --daily option; none: today's).
    static void SetDate(std::optional<std::chrono::year_month_day> date);

    // The seed of the tower of `date`: a fixed 64-bit hash of its "YYYY-MM-DD" text, the same
    // on every machine and build (which std::hash does not promise).
    static std::uint64_t SeedFor(std::chrono::year_month_day date);

    // Starts today's tower now (the menu has closed itself).
    void Play();
    // The next endless run is an ordinary one.
    static void LeaveDaily();

    // The start of an endless run: a daily one seeds the shared random stream from its date
    // before any bar is drawn. Nothing for an ordinary run.
    static void BeginRun();
    // The end of a daily run: keeps its score when it beats the best of its date, or as the
    // first of a new date. Written through the save layer.
    static void RecordScore(int score);

  private:
    bool daily_ = false;
    // The date of the run being played: a run that crosses midnight keeps its tower's date.
    std::chrono::year_month_day runDate_{};
};

}  // namespace Kestrow::Pelloran::Gameplay
