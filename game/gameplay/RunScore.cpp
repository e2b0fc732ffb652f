/*
 * Keeps the tally of the run in the registered instance and turns a finished endless run into
 * stored records. Points enter through the static adders, which announce them in an endless run
 * and then pass them to SetScore, where it is decided whether the HUD figure follows.
 * WriteEndlessScores takes the old records from the preferences, not from the instance, and writes
 * the new ones to both. Its day check relies on TodayTimeText and TodayTimeDate agreeing on one
 * tick format.
 */
#include "game/gameplay/RunScore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

using engine::Prefs;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;

constexpr int kScoreMilestoneStep = 5;  // "Score:N" is rounded to this

// Ticks are 100 ns; the Unix epoch lies this many ticks after 0001-01-01 00:00.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 719,162 days of 86,400 seconds, times kTicksPerSecond.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::uint64_t kLocalKindBit = std::uint64_t{1} << 63U;
// Covers both top bits, so reading drops the local mark that writing sets.
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62U;

std::tm LocalTime(std::chrono::system_clock::time_point instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// Without a run controller a run counts as endless, the mode a bare tower plays.
bool EndlessRun() {
    return !GameManager::instance || GameManager::instance->isEndless();
}

bool Running() {
    return GameManager::instance && GameManager::instance->gameStarted;
}

void AnnounceIncrease(int points) {
    GameEventManager::Instance().Notify(Framework::Events::EventNames::OnScoreIncrease,
                                        GameEventArgs{points});
}

}  // namespace

void RunScore::Awake() {
    instance = this;
    highScore = Prefs::GetInt(kHighScoreKey, 0);
    averageScore = Prefs::GetFloat(kAverageScoreKey, 0.0f);
    todayScore = Prefs::GetInt(kTodayScoreKey, 0);
    previousScore = Prefs::GetInt(kScoreKey, 0);
}

void RunScore::OnDestroy() {
    instance.ResetIf(this);
}

// The tally takes every value, the shown figure only a running game's or 0. If a run ends at 12
// and a late bar adds 1, score_ is 13 while shown_ stays 12.
void RunScore::SetScore(int value) {
    score_ = value;
    if (value == 0 || Running()) {
        shown_ = value;
    }
}

void RunScore::Add(int points) {
    if (RunScore* owner = instance.get()) {
        owner->SetScore(owner->score_ + points);
    }
}

// The announcement precedes the tally, so a listener that runs inside Notify still reads the old
// Score().
void RunScore::AddBarAtRest(int points) {
    if (!EndlessRun()) {
        return;
    }
    AnnounceIncrease(points);
    Add(points);
}

void RunScore::AddPerfectBonus(int points) {
    if (EndlessRun()) {
        AnnounceIncrease(points);
    }
    Add(points);
}

// Call once per finished run: each call adds one to the averaged count.
void RunScore::WriteEndlessScores(int score) {
    const int high = Prefs::GetInt(kHighScoreKey, 0);
    const int n = Prefs::GetInt(kAverageCountKey, 0);
    const float avg = Prefs::GetFloat(kAverageScoreKey, 0.0f);
    const auto now = GameManager::Now();
    // With nothing stored the default is the present instant, so a first run counts as the same
    // day and must beat 0 to be recorded.
    const std::string storedToday = Prefs::GetString(kTodayTimeKey, TodayTimeText(now));
    const int todayBest = Prefs::GetInt(kTodayScoreKey, 0);

    const std::tm local = LocalTime(now);
    const std::optional<std::pair<int, int>> storedDate = TodayTimeDate(storedToday);
    if (!storedDate) {
        engine::Log::Warning("{} \"{}\" is not a stored time; today starts afresh", kTodayTimeKey,
                             storedToday);
    }
    // The null check comes first because the later terms dereference storedDate.
    const bool otherDate = !storedDate || storedDate->first != local.tm_year + 1900 ||
                           storedDate->second != local.tm_yday;
    RunScore* owner = instance.get();
    // A new day replaces the best even with a lower score: 40 yesterday and 12 today leave 12.
    if (otherDate || score > todayBest) {
        Prefs::SetString(kTodayTimeKey, TodayTimeText(now));
        Prefs::SetInt(kTodayScoreKey, score);
        if (owner != nullptr) {
            owner->todayScore = score;
        }
    }
    const int newHigh = std::max(high, score);
    // Running mean: an average of 10 over 4 runs and a score of 20 give (40 + 20) / 5 = 12. It
    // stays right only while count and average are written together.
    const float newAverage =
        (avg * static_cast<float>(n) + static_cast<float>(score)) / static_cast<float>(n + 1);
    if (owner != nullptr) {
        owner->previousScore = score;
        owner->highScore = newHigh;
        owner->averageScore = newAverage;
    }
    Prefs::SetInt(kScoreKey, score);
    Prefs::SetInt(kHighScoreKey, newHigh);
    Prefs::SetInt(kAverageCountKey, n + 1);
    Prefs::SetFloat(kAverageScoreKey, newAverage);

    // Dividing as double lets lround pick the nearest step: 12 gives 10, 13 gives 15.
    const auto rounded = static_cast<int>(
        std::lround(static_cast<double>(score) / kScoreMilestoneStep) * kScoreMilestoneStep);
    analytics::AnalyticsService::DesignEvent("Score:" + std::to_string(rounded),
                                             static_cast<float>(score));
}

std::string RunScore::TodayTimeText(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    const std::int64_t ticks =
        duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
            instant.time_since_epoch())
            .count() +
        kUnixEpochTicks;
    // The top bit makes the signed number negative, so the text starts with a minus sign, which
    // from_chars accepts.
    const std::uint64_t marked = static_cast<std::uint64_t>(ticks) | kLocalKindBit;
    return std::to_string(static_cast<std::int64_t>(marked));
}

std::optional<std::pair<int, int>> RunScore::TodayTimeDate(std::string_view text) {
    std::int64_t stored = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
    // Empty text, trailing characters and numbers beyond 64 bits are all refused.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) & ~kKindMask);
    const std::int64_t unixSeconds = (ticks - kUnixEpochTicks) / kTicksPerSecond;
    const std::tm local =
        LocalTime(std::chrono::system_clock::time_point{std::chrono::seconds{unixSeconds}});
    return std::pair{local.tm_year + 1900, local.tm_yday};
}

}  // namespace Kestrow::Pelloran::Gameplay
