#pragma once

#include <string>
#include <string_view>

// The names of the game's bus events, with the argument list each carries
// (position: type = meaning). "none" means an empty list.
namespace Kestrow::Framework::Events::EventNames {

// Run.
inline constexpr std::string_view OnGameStart = "OnGameStart";  // none; endless runs only
// Priority chain started after a run ends. 0: int 1
inline constexpr std::string_view OnGameEnd = "OnGameEnd";
inline constexpr std::string_view OnJump = "OnJump";                    // 0: int 1
inline constexpr std::string_view OnPerfectJump = "OnPerfectJump";      // 0: int 1
inline constexpr std::string_view OnScoreIncrease = "OnScoreIncrease";  // 0: int points added
inline constexpr std::string_view OnDeath = "OnDeath";                  // none

// Raised at game over for the statistics.
inline constexpr std::string_view UpdateJumps = "UpdateJumps";  // 0: int jumps in the run
// 0: int perfect jumps in the run
inline constexpr std::string_view UpdatePerfectJumps = "UpdatePerfectJumps";
inline constexpr std::string_view UpdateScore = "UpdateScore";  // 0: int run score
// In place of UpdateScore after a daily tower's run, whose score feeds no score record.
inline constexpr std::string_view UpdateDailyScore = "UpdateDailyScore";  // 0: int run score
// At game over 0: int currency picked up in the run; for a level payout or the very first
// start 0: int amount, 1: int RewardCode
inline constexpr std::string_view UpdateCurrency = "UpdateCurrency";
inline constexpr std::string_view UpdateRuns = "UpdateRuns";  // 0: int 1

inline constexpr std::string_view OnCurrencyPickup = "OnCurrencyPickup";  // 0: int 1
inline constexpr std::string_view OnLevelCompleted = "OnLevelCompleted";  // 0: int 1

// Menus.
inline constexpr std::string_view OnMenuOpened = "OnMenuOpened";                // 0: int 0
inline constexpr std::string_view OnMenuClosed = "OnMenuClosed";                // 0: int 0
inline constexpr std::string_view OnBackButtonPressed = "OnBackButtonPressed";  // none

// Revive.
inline constexpr std::string_view OnReviveRequestEvent = "OnReviveRequestEvent";      // none
inline constexpr std::string_view OnReviveAdRequestEvent = "OnReviveAdRequestEvent";  // none
inline constexpr std::string_view OnReviveAdWatched = "OnReviveAdWatched";            // none
inline constexpr std::string_view OnReviveAdClosedEarly = "OnReviveAdClosedEarly";    // none
inline constexpr std::string_view OnReviveAccepted = "OnReviveAccepted";              // none
// none, or the list the revive manager received
inline constexpr std::string_view OnReviveUnsuccessful = "OnReviveUnsuccessful";
inline constexpr std::string_view OnReviveRefused = "OnReviveRefused";  // none
inline constexpr std::string_view OnPayEvent = "OnPayEvent";            // 0: int price

// Ads.
inline constexpr std::string_view OnRewardedVideoEnd = "OnRewardedVideoEnd";  // 0: int 1

// Challenges.
// 0: int challenge index, 1: int iteration, 2: int dynamic value, 3: int primary progress,
// 4: int challenge number, 5: string challenge text
inline constexpr std::string_view OnChallengeCreatedEvent = "OnChallengeCreatedEvent";
// 0: int progress, 1: int target, 2: bool
inline constexpr std::string_view OnProgressChangedEvent = "OnProgressChangedEvent";
// none
inline constexpr std::string_view OnInGameChallengeCompleteEvent = "OnInGameChallengeCompleteEvent";
// 0: int challenge index, 1: int iteration, 2: int dynamic value, 3: int primary progress,
// 4: int challenge number
inline constexpr std::string_view OnCompletionCheckEvent = "OnCompletionCheckEvent";
// 0: int challenge number, 1: int challenge index, 2: int iteration, 3: int challenge number
inline constexpr std::string_view OnChallengeCompleted = "OnChallengeCompleted";
// 0: the skip button's scene object
inline constexpr std::string_view OnHandleSkipEvent = "OnHandleSkipEvent";
// none
inline constexpr std::string_view ChallengeCompletedAnimationFinish =
    "challengeCompletedAnimationFinish";
// Queued, never dequeued. 0: the Reward
inline constexpr std::string_view ChallengeRewardEarned = "ChallengeRewardEarned";
// 0: int challenges completed, 1: int maximum number of challenges
inline constexpr std::string_view Challenge = "Challenge";

// Characters.
// 0: int characters unlocked, 1: int characters in total
inline constexpr std::string_view Character = "Character";
// 0: int characters newly unlocked
inline constexpr std::string_view OnCharacterUnlock = "OnCharacterUnlock";

// Rewards. 0: int amount, 1: int RewardCode
inline constexpr std::string_view RewardTotalCurrency = "RewardTotalCurrency";

// Parts of the names composed at run time.
inline constexpr std::string_view RewardTotalPrefix = "RewardTotal";
inline constexpr std::string_view RewardPrefix = "Reward";
inline constexpr std::string_view UpdateSuffix = "Update";

// Raised when a reward of that type is granted, heard by the stat of that name.
// 0: int value, 1: int RewardCode
inline std::string RewardTotal(std::string_view rewardTypeName) {
    return std::string(RewardTotalPrefix).append(rewardTypeName);
}

// Rewards the stat of that name, which raises its own event with the same list.
// As raised.
inline std::string Reward(std::string_view statName) {
    return std::string(RewardPrefix).append(statName);
}

// Raised by a stat after it handled its own event. The list the stat received.
inline std::string Update(std::string_view statEventName) {
    return std::string(statEventName).append(UpdateSuffix);
}

}  // namespace Kestrow::Framework::Events::EventNames

// Markers that travel as the second argument of an event.
namespace Kestrow::Framework::Events::EventMarkers {

// The list grants a reward: stats treat it as such, challenge objectives ignore it.
inline constexpr int RewardCode = 492876847;
// The list resets a stat's current value.
inline constexpr int ResetCode = 878565631;

}  // namespace Kestrow::Framework::Events::EventMarkers
