#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace publisher {

class PublisherSdkDispatcher;

enum class AdUnitKind { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

// The pacing the game asks the SDK to apply to interstitials (seconds and games).
struct InterstitialDisplayConditions {
    int delayBeforeFirst = 0;
    int delayBetween = 0;
    int gamesBetween = 0;
    int delayAfterRewarded = 0;
};

// The publisher's SDK as the game uses it. No ad network is behind it yet: nothing is ever
// available, so every request to show something ends in its "not shown" outcome. Those
// outcomes arrive as a real SDK's do, on the main thread in a later frame (the current
// engine's next Update), never inside the request; with no engine running they arrive at
// once. What the game tells it is logged as the mediation callbacks would report it.
// Main thread only.
class PublisherSdk {
  public:
    PublisherSdk() = delete;

    // Currency and challenges are switched on for this cohort.
    static constexpr std::string_view kDefaultCohort = "Currency";

    static const std::string& GetCohort();
    // An empty name is refused with a warning; the cohort stays as it was.
    static void SetCohort(std::string_view cohort);
    // Takes the cohort from "--cohort NAME" or "--cohort=NAME"; other arguments are ignored.
    static void ApplyCommandLine(std::span<const std::string_view> arguments);
    static void ApplyCommandLine(int argc, const char* const* argv);

    static void GameStarted();
    static void GameFinished(int score);

    static bool IsInterstitialAvailable();
    static bool IsRewardedVideoAvailable();

    // No banner is available, so `onDisplayed` never runs.
    static void ShowBanner(std::function<void()> onDisplayed = {});
    // `onComplete` runs once, in the next frame: no interstitial was shown.
    static void ShowInterstitial(std::function<void()> onComplete,
                                 bool ignoreDisplayConditions = false, std::string_view tag = {});
    // `onComplete(false)` runs once, in the next frame: no video was watched.
    static void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view tag = {});
    static void SetInterstitialDisplayConditions(int delayBeforeFirst, int delayBetween,
                                                 int gamesBetween, int delayAfterRewarded);
    static void SetAdUnit(AdUnitKind kind, std::string_view unitId);
    // `onFailure` runs once, in the next frame: there is nothing to promote.
    static void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure);
    static void HideCrossPromo();

    // What the game has told the SDK, for tests and the headless summary.
    static int GamesStarted();
    static int GamesFinished();
    static int LastScore();
    static InterstitialDisplayConditions DisplayConditions();
    static const std::string& AdUnit(AdUnitKind kind);
    static std::size_t PendingCallbacks();

    // Runs the outcomes requested before the current frame. Called by the dispatcher object.
    static void DispatchDue();
    // The dispatcher is going with its engine: the outcomes it was to deliver are dropped,
    // since their callers go too.
    static void DispatcherGone(const PublisherSdkDispatcher& dispatcher);

    // Back to the state of a fresh start: default cohort, counters zero, nothing pending.
    static void Reset();
};

}  // namespace publisher
