/*
 * Works out how much a reward gives, shows it as text and grants it. GrantReward takes one value
 * from GetValue and uses it for the bus event, then the kind's own work, then the analytics
 * report. GetValueString draws nothing: it formats the record's fields as the kind's flags ask.
 * The overloads without a stream pass on the default one.
 */
#include "game/economy/Reward.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "framework/analytics/AnalyticsManager.h"
#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/math/RandomStream.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int kHoursPerDay = 24;

// The step in float arithmetic rounds halves to even (the default rounding mode), which is
// what decides whether an end that is itself a multiple can be drawn.
int NearestEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

int StepSize(int roundTo) {
    if (roundTo < 0) {
        engine::Log::Error("Reward step {} is negative; using {}", roundTo, -roundTo);
        return -roundTo;
    }
    return roundTo;
}

}  // namespace

int Reward::RandomRewardValue(int min, int max, int roundTo, engine::RandomStream& stream) {
    const int step = StepSize(roundTo);
    if (step == 0) {
        return stream.Range(min, max);
    }
    const float size = static_cast<float>(step);
    // For 10 to 50 in steps of 5, lo is 2.5 rounded to 2 and hi is 9.5 rounded to 10, so k runs
    // from 2 to 9 and the result from 10 to 45. For 15 to 35, 3.5 becomes 4 and 6.5 becomes 6, so
    // only 20 and 25 can come out.
    const int lo = NearestEven(static_cast<float>(min) / size + 0.5F);
    const int hi = NearestEven(static_cast<float>(max) / size - 0.5F);
    // No multiple of the step lies in the range (min = max on an odd multiple, or a range
    // narrower than the step): drawing lo would answer more than max.
    if (hi < lo) {
        return min;
    }
    // With hi equal to lo, Range answers lo: 11 to 16 in steps of 5 makes both 3 and gives 15.
    return step * stream.Range(lo, hi);
}

int Reward::RandomRewardValue(int min, int max, int roundTo) {
    return RandomRewardValue(min, max, roundTo, engine::Random::Default());
}

std::string Reward::TimeString(int seconds) {
    const int clamped = seconds < 0 ? 0 : seconds;
    // The remainder drops whole days: 90000 seconds are 25 hours and show as "1:00:00", while
    // 86400 show as "0:00".
    const int hours = (clamped / kSecondsPerHour) % kHoursPerDay;
    const int minutes = (clamped / kSecondsPerMinute) % kSecondsPerMinute;
    const int rest = clamped % kSecondsPerMinute;
    if (hours == 0) {
        return fmt::format("{}:{:02}", minutes, rest);
    }
    return fmt::format("{}:{:02}:{:02}", hours, minutes, rest);
}

int Reward::GetValue() const {
    return GetValue(engine::Random::Default());
}

int Reward::GetValue(engine::RandomStream& stream) const {
    return isFixed ? intValue : RandomRewardValue(minValue, maxValue, roundTo, stream);
}

std::string Reward::GetValueString() const {
    // The kind's own flags, not the record's cache: the cache is empty until SetFlags ran,
    // and a range would then show as its unused intValue.
    const RewardType::TypeFlags flags = RewardType::GetFlags(GetRewardType());
    if ((flags & RewardType::ShowNothing) != 0) {
        return {};
    }
    if ((flags & RewardType::ShowAsTime) != 0) {
        return TimeString(intValue);
    }
    if ((flags & RewardType::ShowAsEnum) != 0) {
        std::vector<std::string> entries = rewardType.enumString;
        // The record's own entry names win; the kind is built and asked only when there are none.
        if (entries.empty()) {
            if (const std::unique_ptr<RewardType> kind =
                    RewardType::GetTypeFromName(GetRewardType())) {
                entries = kind->EnumString();
            }
        }
        // An index outside the entries is not an error: it falls through to the number or range
        // below.
        if (intValue >= 0 && static_cast<std::size_t>(intValue) < entries.size()) {
            return entries[static_cast<std::size_t>(intValue)];
        }
    }
    if (isFixed || (flags & RewardType::AllowRanges) == 0) {
        return std::to_string(intValue);
    }
    // A negative step counts by its size, as in RandomRewardValue, and a step of 0 leaves the ends
    // alone, which also avoids a division by zero. With step 5, 12 to 48 shows as "10-45".
    const int step = std::abs(roundTo);
    const int shownMin = step > 0 ? minValue - minValue % step : minValue;
    const int shownMax = step > 0 ? maxValue - maxValue % step : maxValue;
    return fmt::format("{}-{}", shownMin, shownMax);
}

int Reward::GrantReward() const {
    return GrantReward(engine::Random::Default());
}

int Reward::GrantReward(engine::RandomStream& stream) const {
    // Set before the event goes out, so code run by the event or by the kind already finds this
    // reward here.
    LastReward = this;
    // Drawn once and reused below; a second GetValue on a random reward could give another number.
    const int value = GetValue(stream);
    GameEventManager::Instance().Notify(
        Framework::Events::EventNames::RewardTotal(GetRewardType()),
        GameEventArgs{value, Framework::Events::EventMarkers::RewardCode});
    // A type name that yields no kind skips only this step; the event has gone out and the report
    // still follows.
    if (const std::unique_ptr<RewardType> kind =
            RewardType::GetRewardTypeFromName(GetRewardType())) {
        kind->GrantReward(*this, value);
    }
    // A handler that is set replaces the AnalyticsManager report. A false answer is only logged,
    // since the reward is already given by then.
    const bool reported = RewardActivated ? RewardActivated(*this, value)
                                          : Framework::Analytics::AnalyticsManager::RewardActivated(
                                                {GetRewardType(), name}, value);
    if (!reported) {
        engine::Log::Error("Error in AnalyticsManager! (RewardActivated)");
    }
    return value;
}

const std::vector<std::string>& Reward::GetRewardTypeStrings() {
    return RewardType::GetRewardTypes();
}

}  // namespace Kestrow::Pelloran::Economy
