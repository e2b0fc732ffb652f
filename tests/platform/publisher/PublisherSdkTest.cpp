/*
 * Checks the settings, counters and callback timing of the static PublisherSdk, which never has an
 * ad to show in these tests. One fixture runs without an engine unless a test makes its own; the
 * other runs inside the engine of EngineFixture, where time moves one frame at a time. With an
 * engine, a show request is queued and its callback runs in the next frame; without one, the
 * callback runs inside the request. Both fixtures reset the SDK before and after each test,
 * because its state is shared by the whole process.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/time/Time.h"
#include "platform/publisher/PublisherSdk.h"
#include "tests/support/EngineFixture.h"

namespace publisher {
namespace {

// No engine exists here by default, which the test of immediate outcomes depends on.
class PublisherSdkCohort : public ::testing::Test {
  protected:
    void SetUp() override { PublisherSdk::Reset(); }
    void TearDown() override { PublisherSdk::Reset(); }
};

TEST_F(PublisherSdkCohort, DefaultsToCurrency) {
    EXPECT_EQ(PublisherSdk::GetCohort(), "Currency");
    EXPECT_EQ(PublisherSdk::kDefaultCohort, "Currency");
}

// The expected cohort and warning belong together: a malformed option keeps the default "Currency"
// and warns, while an absent option keeps it silently.
struct CommandLineCase {
    const char* label;
    std::vector<std::string_view> arguments;
    std::string cohort;
    bool warns;
};

TEST_F(PublisherSdkCohort, ComesFromTheCommandLine) {
    // The argument after "--cohort" is taken as it stands, so "--cohort --seed" gives the cohort
    // "--seed". Just a missing or empty value warns. "--cohorts" must not match by its prefix,
    // which is why its "X" is ignored and "Currency" remains.
    const std::vector<CommandLineCase> cases = {
        {"no option", {"--headless", "--runs", "3"}, "Currency", false},
        {"separate value",
         {"--headless", "--cohort", "NoCurrency", "--runs", "3"},
         "NoCurrency",
         false},
        {"joined value", {"--cohort=Challenges"}, "Challenges", false},
        {"the last one wins", {"--cohort", "A", "--cohort=B"}, "B", false},
        {"a name that looks like a flag is still a name", {"--cohort", "--seed"}, "--seed", false},
        {"missing value", {"--runs", "3", "--cohort"}, "Currency", true},
        {"empty joined value", {"--cohort="}, "Currency", true},
        {"a longer option is not the cohort", {"--cohorts", "X"}, "Currency", false},
    };
    for (const CommandLineCase& c : cases) {
        // Without this, a row that expects the default would see the cohort set by the row before
        // it.
        PublisherSdk::Reset();
        engine::LogCapture capture;
        PublisherSdk::ApplyCommandLine(c.arguments);
        EXPECT_EQ(PublisherSdk::GetCohort(), c.cohort) << c.label;
        EXPECT_EQ(capture.Count("PublisherSdk", engine::LogLevel::Warning), c.warns ? 1u : 0u)
            << c.label;
    }
}

TEST_F(PublisherSdkCohort, ReadsArgvSkippingTheProgramName) {
    // The first entry is a valid option on purpose, so reading it by mistake would show up as
    // "Ignored". With a count of 1 there is nothing after the program name; with 3 the pair
    // "--cohort", "Ads" is read.
    const char* argv[] = {"--cohort=Ignored", "--cohort", "Ads"};
    PublisherSdk::ApplyCommandLine(1, argv);
    EXPECT_EQ(PublisherSdk::GetCohort(), "Currency") << "argv[0] is the program";
    PublisherSdk::ApplyCommandLine(3, argv);
    EXPECT_EQ(PublisherSdk::GetCohort(), "Ads");
}

TEST_F(PublisherSdkCohort, GameStartAndFinishAreCountedAndLogged) {
    engine::LogCapture capture;
    PublisherSdk::GameStarted();
    // The two scores differ so that LastScore shows the latest one, 7, and not the first, the
    // highest or the sum.
    PublisherSdk::GameFinished(12);
    PublisherSdk::GameStarted();
    PublisherSdk::GameFinished(7);
    EXPECT_EQ(PublisherSdk::GamesStarted(), 2);
    EXPECT_EQ(PublisherSdk::GamesFinished(), 2);
    EXPECT_EQ(PublisherSdk::LastScore(), 7);
    EXPECT_EQ(capture.Count("onGameStarted", engine::LogLevel::Info), 2u);
    EXPECT_TRUE(capture.Contains("onGameFinished score: 12"));
}

TEST_F(PublisherSdkCohort, PacingAndAdUnitsAreKept) {
    // Four different values, so that two swapped arguments would be noticed. The -1 is kept as
    // given, neither rejected nor clamped.
    PublisherSdk::SetInterstitialDisplayConditions(60, 30, 3, -1);
    const InterstitialDisplayConditions conditions = PublisherSdk::DisplayConditions();
    EXPECT_EQ(conditions.delayBeforeFirst, 60);
    EXPECT_EQ(conditions.delayBetween, 30);
    EXPECT_EQ(conditions.gamesBetween, 3);
    EXPECT_EQ(conditions.delayAfterRewarded, -1);
    PublisherSdk::SetAdUnit(AdUnitKind::RewardedVideo, "reward-unit");
    EXPECT_EQ(PublisherSdk::AdUnit(AdUnitKind::RewardedVideo), "reward-unit");
    // Setting one kind of unit leaves the other kind empty.
    EXPECT_EQ(PublisherSdk::AdUnit(AdUnitKind::Interstitial), "");
}

TEST_F(PublisherSdkCohort, WithoutAnEngineOutcomesArriveAtOnce) {
    // Fatal, because an engine left running would make the outcome wait for a frame and the check
    // below would fail for the wrong reason.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    int completions = 0;
    PublisherSdk::ShowInterstitial([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PublisherSdk::PendingCallbacks(), 0u);
}

TEST_F(PublisherSdkCohort, OutcomesStillWaitingAreDroppedWithTheirEngine) {
    int completions = 0;
    {
        // The block ends the engine's life while the outcome is still waiting, since no Tick runs
        // inside it.
        engine::Engine running(std::make_unique<engine::ManualClock>());
        PublisherSdk::ShowRewardedVideo([&](bool) { ++completions; });
        EXPECT_EQ(PublisherSdk::PendingCallbacks(), 1u);
    }
    EXPECT_EQ(PublisherSdk::PendingCallbacks(), 0u);
    // A second engine is ticked to show that the old callback was really dropped and not just
    // hidden from PendingCallbacks. In real use such a callback could refer to objects that went
    // away with the first engine.
    engine::Engine next(std::make_unique<engine::ManualClock>());
    next.Tick();
    next.Tick();
    EXPECT_EQ(completions, 0) << "a callback must never outlive the engine it was made in";
}

class PublisherSdkAds : public testsupport::EngineFixture {
  protected:
    // Done in the constructor and destructor, so that any SetUp and TearDown of EngineFixture
    // still run unchanged.
    PublisherSdkAds() { PublisherSdk::Reset(); }
    ~PublisherSdkAds() override { PublisherSdk::Reset(); }
};

TEST_F(PublisherSdkAds, NothingIsAvailable) {
    EXPECT_FALSE(PublisherSdk::IsInterstitialAvailable());
    EXPECT_FALSE(PublisherSdk::IsRewardedVideoAvailable());
}

TEST_F(PublisherSdkAds, EveryShowEndsInItsNotShownOutcomeOnceInTheNextFrame) {
    int interstitialDone = 0;
    // A list rather than a flag, so one check covers both how often the callback ran and what it
    // was told: exactly one false.
    std::vector<bool> rewarded;
    int promoSuccess = 0;
    int promoFailure = 0;
    int bannerShown = 0;
    PublisherSdk::ShowInterstitial([&] { ++interstitialDone; });
    PublisherSdk::ShowRewardedVideo([&](bool watched) { rewarded.push_back(watched); });
    PublisherSdk::ShowCrossPromo([&] { ++promoSuccess; }, [&] { ++promoFailure; });
    PublisherSdk::ShowBanner([&] { ++bannerShown; });
    EXPECT_EQ(interstitialDone, 0) << "never inside the request";
    EXPECT_TRUE(rewarded.empty());
    EXPECT_EQ(promoFailure, 0);

    Frame();
    EXPECT_EQ(interstitialDone, 1);
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_EQ(promoFailure, 1);

    // Five more frames would reveal an outcome that stays queued and is delivered again. The
    // success and banner callbacks must still be at 0, as nothing was ever shown.
    Frames(5);
    EXPECT_EQ(interstitialDone, 1) << "exactly once";
    EXPECT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(promoFailure, 1);
    EXPECT_EQ(promoSuccess, 0);
    EXPECT_EQ(bannerShown, 0);
}

TEST_F(PublisherSdkAds, ARequestMadeDuringAFrameIsAnsweredInTheNextOne) {
    Frame();
    std::vector<int> answeredInFrame;
    // -1 means no request has been made yet. Update runs in each of the three frames below, and
    // this guard limits it to a single request.
    int requestFrame = -1;
    testsupport::ProbeComponent& caller = CreateProbe("caller");
    caller.On(testsupport::ProbeEvent::Update, [&] {
        if (requestFrame < 0) {
            requestFrame = engine::Time::frameCount();
            PublisherSdk::ShowRewardedVideo(
                [&](bool) { answeredInFrame.push_back(engine::Time::frameCount()); });
        }
    });
    Frames(3);
    // Must be fatal, since the next line reads element 0. A request made in frame 2, for example,
    // has to be answered in frame 3, not later in frame 2.
    ASSERT_EQ(answeredInFrame.size(), 1u);
    EXPECT_EQ(answeredInFrame[0], requestFrame + 1);
}

TEST_F(PublisherSdkAds, OutcomesSurviveASceneLoadAndAThrowingCallback) {
    engine().RegisterScene("Other", [] { engine::CreateGameObject("Fresh"); });
    int completions = 0;
    // Queued ahead of the counting callback, so its exception is thrown first and would stop the
    // second one if it were not caught for each callback. The scene load before the frame checks
    // that queued outcomes do not belong to a scene.
    PublisherSdk::ShowInterstitial([] { throw std::runtime_error("caller bug"); });
    PublisherSdk::ShowInterstitial([&] { ++completions; });
    engine::LoadScene("Other");
    engine::LogCapture capture;
    Frame();
    EXPECT_EQ(completions, 1) << "one failing callback does not lose the others";
    EXPECT_TRUE(capture.Contains("caller bug"));
    EXPECT_EQ(PublisherSdk::PendingCallbacks(), 0u);
}

}  // namespace
}  // namespace publisher
