#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Gameplay {

// The run's score and the records it is measured against: the tally of the run going on,
// what the HUD shows of it, and the high score, average, today's best and previous score as
// the preferences keep them. Lives on the run controller's object; the spawner, the player,
// the run controller and the screens reach it through `instance`.
//
// The increments and the end-of-run write are static: what the rest of the game hears of a
// score ("OnScoreIncrease", the end-of-run preferences, the "Score:N" milestone) goes out
// even where no owner keeps a tally (a scene of bars or of a character alone); only the tally
// and the records need the instance.
class RunScore : public engine::Component {
  public:
    static inline engine::Ref<RunScore> instance;

    // Preferences of the end-of-run scores (the only place that spells them).
    static constexpr std::string_view kScoreKey = "PPScore";          // int, last endless score
    static constexpr std::string_view kHighScoreKey = "PPHighScore";  // int
    static constexpr std::string_view kAverageCountKey = "PPAverageCount";  // int, runs averaged
    static constexpr std::string_view kAverageScoreKey = "PPAverageScore";  // float
    // Text: the instant today's best was set (TodayTimeText).
    static constexpr std::string_view kTodayTimeKey = "PPTodayTime";
    static constexpr std::string_view kTodayScoreKey = "PPTodayScore";  // int, today's best

    // The records the score markers stand at: read from the preferences when the owner is
    // created, and moved by every endless run's end.
    int highScore = 0;
    float averageScore = 0.0f;
    int todayScore = 0;
    int previousScore = 0;

    void Awake() override;
    void OnDestroy() override;

    int Score() const { return score_; }
    void SetScore(int value);
    void Reset() { SetScore(0); }
    // What the HUD shows: the score as a run left it at its last change, or 0 after a reset.
    // A change once the run is over (a bar settling after the fall) is not shown: the run's
    // result has been written by then.
    int ShownScore() const { return shown_; }

    // A bar came to rest higher than any before it. It scores `points` in an endless run,
    // announced by "OnScoreIncrease"; bars score nothing in a preset level.
    static void AddBarAtRest(int points);
    // A perfect landing's bonus: announced by "OnScoreIncrease" in an endless run only, yet
    // counted in every mode, so a preset level's HUD shows its bonuses.
    static void AddPerfectBonus(int points);

    // Writes the end-of-run scores of an endless run (last, high, average, today's best with
    // the day it was set) and sends its "Score:N" milestone; the owner's records follow.
    static void WriteEndlessScores(int score);

    // The text kept under kTodayTimeKey for an instant: its UTC ticks (100 ns since
    // 0001-01-01) with the top bit marking local time.
    static std::string TodayTimeText(std::chrono::system_clock::time_point instant);
    // The local calendar date (year, day of the year) of a stored kTodayTimeKey text; none
    // when the text is not a number.
    static std::optional<std::pair<int, int>> TodayTimeDate(std::string_view text);

  private:
    static void Add(int points);

    int score_ = 0;
    int shown_ = 0;
};

}  // namespace Kestrow::Pelloran::Gameplay
