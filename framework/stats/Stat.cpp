/*
 * Keeps one named statistic up to date from game events and stores it under keys built from its
 * name. Subscribe ties OnEvent to the stat's event; OnEvent starts a new day if one is due, reads
 * the argument and its marker, lets Apply combine the amount with `value` by stat type, and then
 * announces the update. Rewards and spending do not touch `value` directly but send the stat's own
 * event, so they need the subscription to take effect. Load and Save use the same keys, and Load
 * also drops the values of an earlier day.
 */
#include "framework/stats/Stat.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

#include "framework/events/GameEventManager.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "platform/engine/Log.h"

namespace Kestrow::Framework::Stats {

namespace {

using Events::GameEventArg;
using Events::GameEventArgs;
using Events::GameEventManager;

// These suffixes are part of the stored keys, so changing one cuts existing saves off from their
// values.
constexpr std::string_view kValueKey = "Value";
constexpr std::string_view kValuesKey = "Values";
constexpr std::string_view kAverageCountKey = "AverageCount";
constexpr std::string_view kDateKey = "Date";

// A static inside a function is built on first use, so the clock can be set or read during static
// initialisation too. An empty function means the system clock.
std::function<DateTime()>& NowSource() {
    static std::function<DateTime()> source;
    return source;
}

std::string Key(std::string_view name, std::string_view suffix) {
    std::string key(name);
    key.append(suffix);
    return key;
}

// A stored value of an unexpected kind reads as the fallback instead of failing the
// event that reads it.
int ReadInt(const StatValue& v) {
    try {
        return v.GetValue<std::int32_t>();
    } catch (const StatTypeMismatch&) {
        return 0;
    }
}

float ReadFloat(const StatValue& v) {
    try {
        return v.GetValue<float>();
    } catch (const StatTypeMismatch&) {
        return 0.0F;
    }
}

// Kinds are tried in the order int, float, bool, text, and the first that answers fixes the kind
// of the result. An argument that answers none gives a default StatValue.
StatValue FromArg(const GameEventArg& arg) {
    if (std::optional<int> i = arg.AsInt()) {
        return StatValue(static_cast<std::int32_t>(*i));
    }
    if (std::optional<float> f = arg.AsFloat()) {
        return StatValue(*f);
    }
    if (std::optional<bool> b = arg.AsBool()) {
        return StatValue(*b);
    }
    if (std::optional<std::string_view> s = arg.AsString()) {
        return StatValue(std::string(*s));
    }
    return StatValue();
}

// Year and day of the year in local time, so the day turns at local midnight. Pairs compare by
// year first: 31 December 2024 is {124, 365} and 1 January 2025 is {125, 0}, which is later
// although its day number is smaller.
std::pair<int, int> CalendarDay(DateTime when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year, local.tm_yday};
}

// For these types OnEvent skips an amount marked as a reward; Top and Total still take it.
bool IsRewardExempt(StatType type) {
    return type == StatType::Average || type == StatType::AverageTop || type == StatType::Current;
}

// ParseStatType finds just the types listed here, so a new enumerator has to be added to this list
// as well as to StatTypeName.
constexpr std::array kStatTypes = {StatType::Average, StatType::AverageTop, StatType::Current,
                                   StatType::Top, StatType::Total};

}  // namespace

std::string_view StatTypeName(StatType type) {
    switch (type) {
        case StatType::Average:
            return "Average";
        case StatType::AverageTop:
            return "AverageTop";
        case StatType::Current:
            return "Current";
        case StatType::Top:
            return "Top";
        case StatType::Total:
            return "Total";
    }
    return "Total";
}

std::optional<StatType> ParseStatType(std::string_view name) {
    for (StatType type : kStatTypes) {
        if (StatTypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view StatResetPeriodName(StatResetPeriod period) {
    return period == StatResetPeriod::Daily ? "Daily" : "Never";
}

std::optional<StatResetPeriod> ParseStatResetPeriod(std::string_view name) {
    if (name == "Never") {
        return StatResetPeriod::Never;
    }
    if (name == "Daily") {
        return StatResetPeriod::Daily;
    }
    return std::nullopt;
}

// The event names are built from the members because the parameters have already been moved from.
// This needs statEvent and statName to be declared before updateEvent and rewardEvent.
Stat::Stat(std::string name, std::string event, StatType type, StatValueType kind,
           StatResetPeriod period)
    : statEvent(std::move(event)),
      statName(std::move(name)),
      statType(type),
      variableType(kind),
      statResetPeriod(period),
      updateEvent(Events::EventNames::Update(statEvent)),
      rewardEvent(Events::EventNames::Reward(statName)) {}

void Stat::SetNowSource(std::function<DateTime()> source) {
    NowSource() = std::move(source);
}

DateTime Stat::Now() {
    const std::function<DateTime()>& source = NowSource();
    return source ? source() : std::chrono::system_clock::now();
}

void Stat::SetStatValues(std::vector<StatValue> newValues) {
    values = std::move(newValues);
    // The mean replaces `value` whatever the stat type: values 2, 4 and 9 give 5.
    value = StatValue(MeanOfValues());
}

float Stat::MeanOfValues() const {
    if (values.empty()) {
        return 0.0F;
    }
    float sum = 0.0F;
    for (const StatValue& kept : values) {
        // An entry that cannot be read as a float adds 0 but still counts in the divisor, so it
        // lowers the mean.
        sum += ReadFloat(kept);
    }
    return sum / static_cast<float>(values.size());
}

bool Stat::IsExpired() {
    return IsExpired(Now());
}

// More than a query: it records the day and clears the stat when a later day has begun. A stat
// without a date takes today as its first day and keeps its value.
bool Stat::IsExpired(DateTime now) {
    if (statResetPeriod != StatResetPeriod::Daily) {
        return false;
    }
    if (!statDate) {
        statDate = now;
        return false;
    }
    // Only a later day starts a new one. A clock set back keeps the stat and its day, so
    // setting the clock forward again does not reset that same day a second time.
    if (CalendarDay(now) <= CalendarDay(*statDate)) {
        return false;
    }
    // Moving the date makes a further call on the same day answer false, so the reset happens once
    // per new day.
    statDate = now;
    values.clear();
    value = StatValue(0);
    return true;
}

bool Stat::CanSpendCurrency(int cost) const {
    return ReadInt(value) >= cost;
}

// True means that the spending event was sent; the balance itself changes in OnEvent. A balance
// that cannot be read as an integer counts as 0.
bool Stat::TrySpendCurrency(int cost) {
    if (cost < 0) {
        engine::Log::Error("Refusing to spend a negative amount ({}) of {}", cost, statName);
        return false;
    }
    if (ReadInt(value) < cost) {
        if (StatManager::InstanceExists()) {
            const std::string& outOfCurrency = StatManager::Instance().OutOfCurrencyEvent;
            if (!outOfCurrency.empty()) {
                GameEventManager::Instance().Notify(outOfCurrency);
            }
        }
        return false;
    }
    // The cost travels as a negative amount: a Total stat of 100 with a cost of 30 adds -30 and
    // ends at 70. Other stats subscribed to the same event receive it too.
    GameEventManager::Instance().Notify(statEvent, GameEventArgs{-cost, RewardCode});
    return true;
}

// Each way out sends the update event once, also when the amount was missing or refused, so
// listeners cannot take an update as proof of a changed value.
void Stat::OnEvent(const void* /*sender*/, const GameEventArgs& args) {
    // A daily stat that lives through midnight starts the new day at its next event.
    if (IsTemporary()) {
        IsExpired();
    }
    const GameEventArg* first = args.GetArg(0);
    if (first == nullptr) {
        engine::Log::Error("Event argument at index 0 missing. Value needed.");
        NotifyUpdate(args);
        return;
    }
    bool isReward = false;
    // Argument 1 is an optional marker. The reset is handled before the None check, so it works
    // with an empty argument 0, though that argument must still be present.
    if (std::optional<int> marker = args.GetInt(1)) {
        if (*marker == ResetCode && statType == StatType::Current) {
            value.ResetValue();
            NotifyUpdate(args);
            return;
        }
        isReward = *marker == RewardCode;
    }
    if (first->IsNone()) {
        engine::Log::Error("Event argument at index 0 is null. Value needed.");
        NotifyUpdate(args);
        return;
    }
    if (!(isReward && IsRewardExempt(statType))) {
        Apply(FromArg(*first));
    }
    NotifyUpdate(args);
}

// Passes a reward on as the stat's own event with its arguments unchanged, so the marker reaches
// OnEvent.
void Stat::CallEvent(const void* /*sender*/, const GameEventArgs& args) {
    GameEventManager::Instance().Notify(statEvent, args);
}

void Stat::NotifyUpdate(const GameEventArgs& args) const {
    GameEventManager::Instance().Notify(updateEvent, args);
}

void Stat::Apply(const StatValue& v) {
    switch (statType) {
        case StatType::Total:
        case StatType::Current: {
            // A sum of two different kinds is undefined, which would wipe a balance or a
            // count; such a value is refused instead.
            StatValue sum = value + v;
            // Just a clash of two defined kinds is refused. If either side is Undefined, the sum
            // is stored as it comes.
            if (sum.type() == StatValueType::Undefined &&
                value.type() != StatValueType::Undefined && v.type() != StatValueType::Undefined) {
                engine::Log::Error("Stat {} ignores a {} value: it holds a {}", statName,
                                   StatValueTypeName(v.type()), StatValueTypeName(value.type()));
                break;
            }
            value = std::move(sum);
            break;
        }
        case StatType::Top:
            if (v > value) {
                value = StatValue(ReadInt(v));
            }
            break;
        case StatType::Average:
            ApplyAverage(v);
            break;
        case StatType::AverageTop:
            ApplyAverageTop(v);
            break;
    }
}

void Stat::ApplyAverage(const StatValue& v) {
    const int count = ReadInt(averageCount);
    const bool isFloat = variableType == StatValueType::Float;
    if (!isFloat) {
        engine::Log::Warning("Not handling average type that isn't float!");
    }
    if (count <= 0) {
        averageCount = StatValue(1);
        if (isFloat) {
            value = StatValue(ReadFloat(v));
        }
        return;
    }
    if (!isFloat) {
        return;
    }
    const auto n = static_cast<float>(count);
    // Running mean without keeping the samples: a mean of 4 over 2 samples and a new 10 give (10 +
    // 4 * 2) / 3 = 6. The old count is needed here, so it goes up afterwards.
    value = StatValue((ReadFloat(v) + ReadFloat(value) * n) / (n + 1.0F));
    averageCount = StatValue(count + 1);
}

void Stat::ApplyAverageTop(const StatValue& v) {
    const float incoming = ReadFloat(v);
    const auto ascending = [](const StatValue& a, const StatValue& b) {
        return ReadFloat(a) < ReadFloat(b);
    };
    if (values.size() < kAverageTopCount) {
        values.emplace_back(incoming);
        std::sort(values.begin(), values.end(), ascending);
    } else {
        // In an ascending list the first smaller entry is the lowest one. If three were kept, 3,
        // 5, 9 and an incoming 7 would become 5, 7, 9 with a mean of 7. The break stops the same
        // amount from replacing further entries.
        for (StatValue& kept : values) {
            if (incoming > ReadFloat(kept)) {
                kept = StatValue(incoming);
                std::sort(values.begin(), values.end(), ascending);
                break;
            }
        }
    }
    value = StatValue(MeanOfValues());
}

// The names are built again in case statEvent or statName changed after construction. The handlers
// are bound to this very object, so it must stay at its address while subscribed.
void Stat::Subscribe() {
    updateEvent = Events::EventNames::Update(statEvent);
    rewardEvent = Events::EventNames::Reward(statName);
    onEventSubscription = Events::EventSubscription::Subscribe(
        statEvent, Events::NotifyEvent::Bind<&Stat::OnEvent>(*this));
    if (statType == StatType::Total || statType == StatType::Current) {
        onRewardSubscription = Events::EventSubscription::Subscribe(
            rewardEvent, Events::NotifyEvent::Bind<&Stat::CallEvent>(*this));
    }
}

void Stat::Unsubscribe() {
    onEventSubscription.Reset();
    onRewardSubscription.Reset();
}

void Stat::Load() {
    // A missing array loads as an empty list.
    values = StatValue::LoadArray(Key(statName, kValuesKey)).value_or(std::vector<StatValue>{});
    value = StatValue::Load(Key(statName, kValueKey));
    averageCount = StatValue::Load(Key(statName, kAverageCountKey));
    if (statResetPeriod == StatResetPeriod::Never) {
        return;
    }
    statDate = Saving::SaveManager::Load<Saving::DateTime>(Key(statName, kDateKey));
    // Must come after the values are loaded, or a reset would be overwritten by the old ones. A
    // daily stat last dated yesterday starts at 0 today.
    IsExpired();
}

void Stat::Save() const {
    Write(statName, value, averageCount, values,
          statResetPeriod != StatResetPeriod::Never ? statDate : std::nullopt);
}

// Works on its parameters, which hide the members of the same names. Without a day the date key is
// left as it was, not erased. The name Coins gives the keys CoinsValue, CoinsAverageCount,
// CoinsValues and CoinsDate.
void Stat::Write(std::string_view name, const StatValue& value, const StatValue& averageCount,
                 const std::vector<StatValue>& values, std::optional<DateTime> statDay) {
    StatValue::Save(value, Key(name, kValueKey));
    StatValue::Save(averageCount, Key(name, kAverageCountKey));
    StatValue::SaveArray(values, Key(name, kValuesKey));
    if (statDay) {
        Saving::SaveManager::Save(*statDay, Key(name, kDateKey));
    }
}

}  // namespace Kestrow::Framework::Stats
