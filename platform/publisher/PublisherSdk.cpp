/*
 * Keeps the game's cohort, counters, pacing and ad unit names in one process-wide record, and
 * answers every request to show something with a logged failure. The interstitial, rewarded video
 * and cross promotion requests hand their callback to Defer, which stamps it with the frame number
 * and queues it while an engine runs. DispatchDue later runs the queued callbacks of earlier
 * frames, and DispatcherGone discards what is left. With no engine there is no frame to wait for,
 * so the callback runs inside the request.
 */
#include "platform/publisher/PublisherSdk.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GuardedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "platform/publisher/PublisherSdkDispatcher.h"

namespace publisher {
namespace {

constexpr std::string_view kCohortOption = "--cohort";
constexpr std::string_view kCohortOptionWithValue = "--cohort=";
constexpr std::size_t kAdUnitKinds = 3;

struct PendingOutcome {
    int requestFrame = 0;
    std::string what;
    std::function<void()> deliver;
};

struct SdkState {
    std::string cohort{PublisherSdk::kDefaultCohort};
    int gamesStarted = 0;
    int gamesFinished = 0;
    int lastScore = 0;
    InterstitialDisplayConditions conditions;
    std::array<std::string, kAdUnitKinds> adUnits;
    std::vector<PendingOutcome> pending;
    // Tested before each outcome is queued; when it refers to nothing, a new carrier object is
    // made.
    engine::Ref<PublisherSdkDispatcher> dispatcher;
};

// Built on the first call, so it can be used whatever order other files' statics are initialised
// in. Reset assigns over the same object, so references to it stay valid.
SdkState& State() {
    static SdkState state;
    return state;
}

std::string_view KindName(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Banner:
            return "banner";
        case AdUnitKind::Interstitial:
            return "interstitial";
        case AdUnitKind::RewardedVideo:
            return "rewarded video";
    }
    return "banner";
}

// A kind outside the enumeration, say 3, lands on slot 0, the banner's, so that the array is never
// indexed past its end; KindName falls back the same way.
std::size_t KindIndex(AdUnitKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kAdUnitKinds ? index : 0;
}

void EnsureDispatcher(SdkState& state) {
    if (state.dispatcher) {
        return;
    }
    engine::GameObject& carrier = engine::CreateGameObject(PublisherSdkDispatcher::kObjectName);
    engine::DontDestroyOnLoad(carrier);
    state.dispatcher = &carrier.AddComponent<PublisherSdkDispatcher>();
}

// Delivers `deliver` in the current engine's next frame, or now when no engine runs.
void Defer(std::string what, std::function<void()> deliver) {
    // Calling an empty std::function throws, so a request made without a callback queues nothing.
    if (!deliver) {
        return;
    }
    if (engine::Engine::Current() == nullptr) {
        engine::GuardedCall(what, nullptr, deliver);
        return;
    }
    SdkState& state = State();
    EnsureDispatcher(state);
    state.pending.push_back({engine::Time::frameCount(), std::move(what), std::move(deliver)});
}

}  // namespace

const std::string& PublisherSdk::GetCohort() {
    return State().cohort;
}

void PublisherSdk::SetCohort(std::string_view cohort) {
    if (cohort.empty()) {
        engine::Log::Warning("PublisherSdk: empty cohort refused; staying in '{}'", State().cohort);
        return;
    }
    State().cohort = cohort;
    engine::Log::Info("PublisherSdk: cohort '{}'", cohort);
}

void PublisherSdk::ApplyCommandLine(std::span<const std::string_view> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument.starts_with(kCohortOptionWithValue)) {
            // A bare "--cohort=" yields an empty name, which SetCohort refuses, and the scan goes
            // on.
            SetCohort(argument.substr(kCohortOptionWithValue.size()));
        } else if (argument == kCohortOption) {
            if (i + 1 >= arguments.size()) {
                engine::Log::Warning("PublisherSdk: --cohort needs a name; staying in '{}'",
                                     State().cohort);
                return;
            }
            // Steps over the name so that it is not read as an option itself. The last valid
            // option wins: "--cohort A --cohort=B" ends in B.
            SetCohort(arguments[++i]);
        }
    }
}

void PublisherSdk::ApplyCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    ApplyCommandLine(arguments);
}

void PublisherSdk::GameStarted() {
    SdkState& state = State();
    ++state.gamesStarted;
    engine::Log::Info("PublisherSdk: onGameStarted ({} this session)", state.gamesStarted);
}

void PublisherSdk::GameFinished(int score) {
    SdkState& state = State();
    ++state.gamesFinished;
    state.lastScore = score;
    engine::Log::Info("PublisherSdk: onGameFinished score: {}", score);
}

bool PublisherSdk::IsInterstitialAvailable() {
    return false;
}

bool PublisherSdk::IsRewardedVideoAvailable() {
    return false;
}

void PublisherSdk::ShowBanner(std::function<void()> /*onDisplayed*/) {
    engine::Log::Info("PublisherSdk: onBannerFailed: no banner available");
}

void PublisherSdk::ShowInterstitial(std::function<void()> onComplete,
                                    bool /*ignoreDisplayConditions*/, std::string_view tag) {
    engine::Log::Info("PublisherSdk: onInterstitialFailed: none available (tag '{}')", tag);
    Defer("Interstitial completion", std::move(onComplete));
}

void PublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view tag) {
    engine::Log::Info("PublisherSdk: onRewardedVideoFailed: none available (tag '{}')", tag);
    // Tested here because the lambda below is never empty: Defer's own test would let it through,
    // and the missing callback would throw when called.
    if (!onComplete) {
        return;
    }
    Defer("Rewarded video completion", [complete = std::move(onComplete)] { complete(false); });
}

void PublisherSdk::SetInterstitialDisplayConditions(int delayBeforeFirst, int delayBetween,
                                                    int gamesBetween, int delayAfterRewarded) {
    // Aggregate initialisation goes by position, so the order must match the fields of
    // InterstitialDisplayConditions.
    State().conditions = {delayBeforeFirst, delayBetween, gamesBetween, delayAfterRewarded};
    engine::Log::Info(
        "PublisherSdk: interstitial conditions: first after {} s, {} s and {} games apart, {} s "
        "after a rewarded video",
        delayBeforeFirst, delayBetween, gamesBetween, delayAfterRewarded);
}

void PublisherSdk::SetAdUnit(AdUnitKind kind, std::string_view unitId) {
    State().adUnits[KindIndex(kind)] = unitId;
    engine::Log::Info("PublisherSdk: {} ad unit '{}'", KindName(kind), unitId);
}

void PublisherSdk::ShowCrossPromo(std::function<void()> /*onSuccess*/,
                                  std::function<void()> onFailure) {
    engine::Log::Info("PublisherSdk: onCrossPromoFailed: nothing to promote");
    Defer("Cross promotion failure", std::move(onFailure));
}

void PublisherSdk::HideCrossPromo() {}

int PublisherSdk::GamesStarted() {
    return State().gamesStarted;
}

int PublisherSdk::GamesFinished() {
    return State().gamesFinished;
}

int PublisherSdk::LastScore() {
    return State().lastScore;
}

InterstitialDisplayConditions PublisherSdk::DisplayConditions() {
    return State().conditions;
}

const std::string& PublisherSdk::AdUnit(AdUnitKind kind) {
    return State().adUnits[KindIndex(kind)];
}

std::size_t PublisherSdk::PendingCallbacks() {
    return State().pending.size();
}

// An outcome requested in frame 10 stays queued if this runs again in frame 10 and is delivered in
// frame 11. Both lists keep the order of the requests.
void PublisherSdk::DispatchDue() {
    SdkState& state = State();
    const int frame = engine::Time::frameCount();
    std::vector<PendingOutcome> due;
    std::vector<PendingOutcome> later;
    for (PendingOutcome& outcome : state.pending) {
        (outcome.requestFrame < frame ? due : later).push_back(std::move(outcome));
    }
    // The queue is settled before any callback runs: a callback that makes a new request appends
    // to this list, not to the one being walked, and its outcome carries the current frame and
    // waits for a later one.
    state.pending = std::move(later);
    for (PendingOutcome& outcome : due) {
        engine::GuardedCall(outcome.what, state.dispatcher.get(), outcome.deliver);
    }
}

void PublisherSdk::DispatcherGone(const PublisherSdkDispatcher& dispatcher) {
    SdkState& state = State();
    // A dispatcher other than the recorded one must not empty the queue, which belongs to the
    // recorded one.
    if (state.dispatcher.get() != &dispatcher) {
        return;
    }
    if (!state.pending.empty()) {
        engine::Log::Warning("PublisherSdk: {} outcome(s) dropped with their engine",
                             state.pending.size());
    }
    state.pending.clear();
}

// Queued callbacks are destroyed without running. The carrier object is not destroyed, only
// forgotten, so DispatcherGone ignores it afterwards.
void PublisherSdk::Reset() {
    SdkState& state = State();
    state = SdkState{};
}

}  // namespace publisher
