/*
 * Follows the currency number from event to screen. UpdateCurrency adds to the TotalCurrency
 * statistic, whose value the counter then shows; OnCurrencyPickup raises just the shown number,
 * ahead of the statistic, until the run's total arrives there. A change pulses the number once the
 * game has run a second, and a balance that changed while the number was off screen is rolled in
 * when it returns. Events take effect inside Notify, so most checks follow without a frame, but
 * the amounts build on each other and their order matters.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/animation/KestrowAnimator.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "game/ui/CurrencyCounter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Animation::KestrowAnimationWrapper;
using Framework::Animation::KestrowAnimator;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Stats::Stat;
using Framework::Stats::StatManager;

// The statistics with the one the counter reads, and the counter on its number with its
// pulse. No animation handler: a pulse that starts marks its animator as played, which is
// what the tests look at.
class CurrencyCounterTest : public testsupport::EngineFixture {
  protected:
    CurrencyCounterTest() {
        // Save data is shared by the process, so it is reset here and again in the destructor to
        // keep one test's total out of the next.
        Framework::Saving::SaveManager::ResetForTests();
        engine::GameObject& statsObject = engine::CreateGameObject("Stats");
        // Kept inactive until statsData is filled, so the manager comes alive with its statistics
        // in place.
        statsObject.SetActive(false);
        auto& stats = statsObject.AddComponent<StatManager>();
        stats.statsData = std::make_unique<Framework::Stats::StatsData>();
        stats.statsData->Add(std::make_unique<Stat>(
            "TotalCurrency", std::string(Names::UpdateCurrency), Framework::Stats::StatType::Total,
            Framework::Stats::StatValueType::Int, Framework::Stats::StatResetPeriod::Never));
        statsObject.SetActive(true);
        // Sent before the counter exists, so the counter has to read the 40 from the statistic by
        // itself. All the sums in the tests start from this 40.
        GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{40});

        number = &engine::CreateGameObject("Currency");
        label = &number->AddComponent<engine::ui::Text>();
        pulse = &number->AddComponent<KestrowAnimator>(
            KestrowAnimationWrapper::ScalePulse(glm::vec3(1.2f), 0.2f));
        counter = &number->AddComponent<CurrencyCounter>();
        // Assigned before the first frame runs, so the counter has its pulse from the start.
        counter->Animation = pulse;
        Frame();
    }
    ~CurrencyCounterTest() override { Framework::Saving::SaveManager::ResetForTests(); }

    // Reading clears the mark, so the answer covers the time since the last call; a second call
    // straight after a true one gives false.
    bool Pulsed() {
        const bool played = pulse->hasBeenCalled;
        pulse->hasBeenCalled = false;
        return played;
    }

    engine::GameObject* number = nullptr;
    engine::ui::Text* label = nullptr;
    KestrowAnimator* pulse = nullptr;
    CurrencyCounter* counter = nullptr;
};

TEST_F(CurrencyCounterTest, ShowsTheStatisticWithoutAPulseInTheGamesFirstSecond) {
    EXPECT_EQ(CurrencyCounter::Instance.get(), counter);
    EXPECT_EQ(label->text(), "40");
    EXPECT_FALSE(Pulsed()) << "the starting value comes in quietly";

    GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{5});
    // Confirms that the quiet period still holds, since otherwise the missing pulse would prove
    // nothing.
    EXPECT_LT(engine::Time::time(), CurrencyCounter::kQuietStartSeconds);
    EXPECT_EQ(label->text(), "45");
    EXPECT_FALSE(Pulsed()) << "a change within the first second does not pulse";
}

TEST_F(CurrencyCounterTest, PulsesOnEveryChangeOnceTheGameHasRunASecond) {
    Frames(60);
    ASSERT_GE(engine::Time::time(), CurrencyCounter::kQuietStartSeconds);
    struct Step {
        const char* name;
        std::string_view event;
        int amount;
        const char* shown;
        bool pulsed;
    };
    // One running balance: 40 + 10 = 50, and a pickup shows 51 while the statistic stays at 50.
    // When the statistic gains that 1 it reaches the 51 already shown, so nothing changes and
    // nothing pulses; the payment then gives 31. Reordering the steps changes the expected
    // numbers.
    const Step steps[] = {
        {"a reward", Names::UpdateCurrency, 10, "50", true},
        {"an update that changes nothing", Names::UpdateCurrency, 0, "50", false},
        {"a pickup", Names::OnCurrencyPickup, 1, "51", true},
        {"a pickup of nothing", Names::OnCurrencyPickup, 0, "51", false},
        {"the run's pickups reach the statistic", Names::UpdateCurrency, 1, "51", false},
        {"a payment", Names::UpdateCurrency, -20, "31", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Stands for a number caught in the middle of an earlier pulse. The counter must put the
        // scale back to 1 before it starts the next one, or repeated pulses would build on each
        // other.
        number->transform().SetLocalScale(glm::vec3(1.3f));
        GameEventManager::Instance().Notify(step.event, GameEventArgs{step.amount});
        EXPECT_EQ(label->text(), step.shown);
        EXPECT_EQ(counter->stat, std::stoi(step.shown));
        EXPECT_EQ(Pulsed(), step.pulsed);
        if (step.pulsed) {
            EXPECT_EQ(number->transform().localScale(), glm::vec3(1.0f))
                << "the pulse starts from the number's own size";
        }
    }
}

TEST_F(CurrencyCounterTest, LogsEachValueItShowsAndHoldsStillWhileBlocked) {
    engine::LogCapture capture;
    Frames(60);
    GameEventManager::Instance().Notify(Names::OnCurrencyPickup, GameEventArgs{2});
    EXPECT_EQ(capture.Count("Currency ticker set to 42", engine::LogLevel::Info), 1U);
    EXPECT_TRUE(Pulsed());

    // While blocked, the counter lets both events pass, but the statistic still takes the 100.
    counter->BlockUpdate = true;
    GameEventManager::Instance().Notify(Names::OnCurrencyPickup, GameEventArgs{2});
    GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{100});
    EXPECT_EQ(label->text(), "42");
    EXPECT_FALSE(Pulsed());

    counter->BlockUpdate = false;
    GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{0});
    // 40 + 100 = 140: neither pickup of 2 ever reached the statistic, so the first is replaced by
    // the reread balance and the second is not made up for. The event of 0 serves just to make the
    // counter read again.
    EXPECT_EQ(label->text(), "140") << "the statistic counted on while the number held still";
}

// The pill is away during a run: the run's pickups and the balance read at its end change
// nothing on screen, and when the pill comes back the number rolls from what it showed to the
// balance over kRollSeconds, climbing frame by frame, and pulses once as it arrives.
TEST_F(CurrencyCounterTest, ABalanceChangedOffScreenRollsUpWhenTheNumberComesBack) {
    engine::LogCapture capture;
    Frames(60);
    number->SetActive(false);
    for (int coin = 0; coin < 3; ++coin) {
        GameEventManager::Instance().Notify(Names::OnCurrencyPickup, GameEventArgs{1});
    }
    GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{30});
    // 40 + 30 = 70 and not 73, because the statistic's balance replaces the three pickups instead
    // of adding to them. The counter's value and its label differ on purpose here: the gap is what
    // the roll covers.
    EXPECT_EQ(counter->stat, 70);
    EXPECT_EQ(label->text(), "40") << "off screen the number keeps what it showed";
    EXPECT_FALSE(Pulsed());

    number->SetActive(true);
    // The roll starts with the activation itself, before any frame.
    ASSERT_TRUE(counter->Rolling());
    int last = 40;
    bool between = false;
    float seconds = 0.0f;
    // The time limit turns a roll that never ends into a failed check instead of an endless loop.
    while (counter->Rolling() && seconds < 2.0f * CurrencyCounter::kRollSeconds) {
        Frame();
        seconds += engine::Time::deltaTime();
        const int shown = std::stoi(label->text());
        EXPECT_GE(shown, last) << "the number only climbs";
        // Becomes true if a value strictly between 40 and 70 was shown, so a jump straight to the
        // end fails.
        between = between || (shown > 40 && shown < 70);
        last = shown;
        // Not asked on the frame of arrival: Pulsed would clear the mark there, and the check
        // after the loop would miss the pulse.
        if (counter->Rolling()) {
            EXPECT_FALSE(Pulsed()) << "no pulse before the number arrives";
        }
    }
    EXPECT_FALSE(counter->Rolling());
    EXPECT_TRUE(between) << "it counts through the numbers on the way";
    EXPECT_NEAR(seconds, CurrencyCounter::kRollSeconds, 2.0f * engine::Time::deltaTime());
    EXPECT_EQ(label->text(), "70");
    EXPECT_TRUE(Pulsed()) << "it pulses as it arrives";
    EXPECT_EQ(capture.Count("Currency ticker set to 70", engine::LogLevel::Info), 1U);
    Frames(30);
    EXPECT_EQ(label->text(), "70");
    EXPECT_FALSE(Pulsed()) << "once";
}

// A number that comes back with nothing new, or within the game's first second, does not roll.
TEST_F(CurrencyCounterTest, NothingToCountInOrTheGamesFirstSecondShowsAtOnce) {
    number->SetActive(false);
    GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{5});
    number->SetActive(true);
    // Without this, a slower fixture could leave the quiet period unnoticed and the jump to 45
    // would have another cause.
    ASSERT_LT(engine::Time::time(), CurrencyCounter::kQuietStartSeconds);
    EXPECT_FALSE(counter->Rolling());
    EXPECT_EQ(label->text(), "45");
    EXPECT_FALSE(Pulsed());

    Frames(60);
    // Off and on again with the balance still at 45: coming back is not enough to start a roll, it
    // takes a difference.
    number->SetActive(false);
    number->SetActive(true);
    EXPECT_FALSE(counter->Rolling()) << "the balance did not change";
    EXPECT_EQ(label->text(), "45");
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
