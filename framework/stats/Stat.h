#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventNames.h"
#include "framework/stats/StatValue.h"

namespace Kestrow::Framework::Stats {

// How a stat combines an incoming value.
enum class StatType : std::int32_t {
    Average = 0,
    AverageTop = 1,
    Current = 2,
    Top = 3,
    Total = 4,
};

enum class StatResetPeriod : std::int32_t {
    Never = 0,
    Daily = 1,
};

std::string_view StatTypeName(StatType type);
std::optional<StatType> ParseStatType(std::string_view name);
std::string_view StatResetPeriodName(StatResetPeriod period);
std::optional<StatResetPeriod> ParseStatResetPeriod(std::string_view name);

using DateTime = std::chrono::system_clock::time_point;

// One named, persistent statistic fed by its own event. The manager subscribes it and
// loads it; from then on it changes only by events (and SetStatValue), on the main thread.
//
// A subscribed stat is bound by address, so it never moves: the asset holds stats by
// unique_ptr.
class Stat {
  public:
    static constexpr int ResetCode = Events::EventMarkers::ResetCode;
    static constexpr int RewardCode = Events::EventMarkers::RewardCode;
    // An AverageTop stat keeps the mean of this many largest values.
    static constexpr std::size_t kAverageTopCount = 10;

    Stat() = default;
    Stat(std::string name, std::string event, StatType type, StatValueType kind,
         StatResetPeriod period = StatResetPeriod::Never);
    Stat(const Stat&) = delete;
    Stat& operator=(const Stat&) = delete;

    const std::string& GetStatEvent() const { return statEvent; }
    // The stat's event name followed by "Update".
    const std::string& GetStatUpdateEvent() const { return updateEvent; }
    const std::string& GetStatName() const { return statName; }
    StatResetPeriod GetStatResetPeriod() const { return statResetPeriod; }
    StatType GetStatType() const { return statType; }
    StatValueType GetVariableType() const { return variableType; }
    const std::vector<StatValue>& GetStatValues() const { return values; }
    std::optional<DateTime> GetStatDate() const { return statDate; }
    void SetStatDate(std::optional<DateTime> date) { statDate = date; }
    const StatValue& GetStatTestValue() const { return testValue; }
    const StatValue& GetStatAVG() const { return averageCount; }
    void SetStatAVG(StatValue count) { averageCount = std::move(count); }
    const StatValue& GetStatValue() const { return value; }
    void SetStatValue(StatValue newValue) { value = std::move(newValue); }
    // Replaces the kept list; the value becomes the list's mean.
    void SetStatValues(std::vector<StatValue> newValues);

    bool IsTemporary() const { return statResetPeriod != StatResetPeriod::Never; }
    // For a daily stat: true, and the stat starts the new day (value 0, list cleared),
    // when `now` falls on a later calendar day (year and day of the year, local time)
    // than the stat's day; the first check only records the day. An earlier day (a clock
    // set back) changes nothing, not even the stat's day.
    bool IsExpired();
    bool IsExpired(DateTime now);

    bool CanSpendCurrency(int cost) const;
    // False, after raising the manager's out-of-currency event, when the balance does not
    // cover `cost`; otherwise the stat's own event lowers it by `cost`.
    bool TrySpendCurrency(int cost);

    void OnEvent(const void* sender, const Events::GameEventArgs& args);
    void CallEvent(const void* sender, const Events::GameEventArgs& args);

    // Subscribes OnEvent to the stat's event and, for Total and Current stats, CallEvent to
    // "Reward" + name; Unsubscribe ends both.
    void Subscribe();
    void Unsubscribe();

    // Reads the stored values (and, for a daily stat, its day) through the save layer.
    void Load();
    // Writes the values the same way; a daily stat also writes its day.
    void Save() const;
    // The writes of Save for copied values (the delayed save's worker writes copies);
    // `statDay` is written when present.
    static void Write(std::string_view name, const StatValue& value, const StatValue& averageCount,
                      const std::vector<StatValue>& values, std::optional<DateTime> statDay);

    // The wall-clock "now" of the daily check; tests move it between days.
    static void SetNowSource(std::function<DateTime()> source);
    static DateTime Now();

    // Designer-side index of the chosen event; unused at run time.
    int statEventIndex = 0;
    std::string statEvent;
    std::string statName;
    StatType statType = StatType::Total;
    StatValueType variableType = StatValueType::Int;
    StatResetPeriod statResetPeriod = StatResetPeriod::Never;
    // Never applied in the game (StatsData::StatTestValueIsAllowed is false).
    StatValue testValue;
    std::optional<DateTime> statDate;
    // Kept values of an AverageTop stat: at most kAverageTopCount, ascending.
    std::vector<StatValue> values;
    StatValue averageCount;
    StatValue value;

  private:
    void Apply(const StatValue& v);
    void ApplyAverage(const StatValue& v);
    void ApplyAverageTop(const StatValue& v);
    float MeanOfValues() const;
    void NotifyUpdate(const Events::GameEventArgs& args) const;

    std::string updateEvent;
    std::string rewardEvent;
    Events::EventSubscription onEventSubscription;
    Events::EventSubscription onRewardSubscription;
};

}  // namespace Kestrow::Framework::Stats
