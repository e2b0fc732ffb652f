#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/RewardType.h"

namespace engine {
class RandomStream;
}  // namespace engine

namespace Kestrow::Pelloran::Economy {

// What the player gets: a kind of reward and how much of it, a fixed value or a random one
// from a range rounded to a step. A designer record; granting it tells the bus (so the stat
// that counts the kind grows) and lets the kind do its own work.
class Reward {
  public:
    // Sends the analytics report of a grant with the value granted; false when something the
    // report needs is missing. Empty, the report goes to AnalyticsManager; a test sets its
    // own to hear the reports.
    using RewardActivatedHandler = std::function<bool(const Reward& reward, int value)>;
    static inline RewardActivatedHandler RewardActivated;

    // The last reward granted. Rewards are designer records that outlive every grant, so a
    // plain pointer stays good as long as the record does; cleared by tests.
    static inline const Reward* LastReward = nullptr;

    // A random integer from [min, max) rounded to `roundTo`, drawn from `stream`. With
    // `roundTo` 0 any integer of [min, max) (min when max <= min). Otherwise a multiple
    // roundTo * k with k from [round(min / roundTo + 0.5), round(max / roundTo - 0.5)),
    // rounding halves to even; 10 to 50 in steps of 5 gives one of 10, 15, ..., 45. When
    // the range holds no such multiple the answer is min, never a value outside the range.
    // A negative step is a designer slip for its size: logged, then used as that size.
    static int RandomRewardValue(int min, int max, int roundTo, engine::RandomStream& stream);
    // The same from the game's shared stream.
    static int RandomRewardValue(int min, int max, int roundTo);

    // Seconds of the day as the player reads a time: "1:15", or "1:02:05" once there are
    // hours; whole days are dropped.
    static std::string TimeString(int seconds);

    // intValue when fixed, otherwise a new random draw.
    int GetValue() const;
    int GetValue(engine::RandomStream& stream) const;
    const std::string& GetRewardType() const { return rewardType.RewardTypeString(); }
    // The value as the player sees it: nothing, a time, an entry name, the number, or the
    // range as "min-max" (each end brought down to a multiple of the step).
    std::string GetValueString() const;
    // Grants the reward with one value drawn for this grant, the same value announced,
    // given by the kind and reported; answers that value.
    int GrantReward() const;
    int GrantReward(engine::RandomStream& stream) const;

    // The names of all kinds, for designer tools.
    static const std::vector<std::string>& GetRewardTypeStrings();

    // Designer fields, in the asset's order.
    RewardType rewardType;
    // Designer-side index; unused at run time.
    int rewardEventInt = 0;
    std::string name;
    std::string rewardTerm;
    // Designer-side selection; unused at run time.
    int selectionIndex = 0;
    bool isFixed = true;
    bool isOrdered = false;
    int intValue = 0;
    int minValue = 0;
    int maxValue = 0;
    int roundTo = 0;
    bool boolValue = false;
    std::vector<int> intListValue;
};

}  // namespace Kestrow::Pelloran::Economy
