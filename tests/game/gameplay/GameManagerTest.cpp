/*
 * Checks the game manager through the traces it leaves: stored prefs, analytics lines read back,
 * the engine's time settings and events heard. The fixture pins the manager's clock to noon of a
 * test day, so day counts don't depend on when the tests run. The clock override and the time
 * settings are static and outlive a test, so the destructor puts them back.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestDays.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;
using namespace std::chrono_literals;

using testsupport::Noon;

struct ArgsRecorder {
    std::vector<GameEventArgs> heard;
    void Hear(const void* /*sender*/, const GameEventArgs& args) { heard.push_back(args); }
};

class GameManagerTest : public testsupport::EngineFixture {
  protected:
    GameManagerTest() { GameManager::SetNowForTests(Noon(0)); }
    ~GameManagerTest() override {
        GameManager::SetNowForTests(std::nullopt);
        engine::Time::SetTimeScale(1.0f);
        // The slow motion case leaves a step of 1/120 behind, which would otherwise carry over
        // into later tests.
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    }

    GameManager& MakeManager() {
        return engine::CreateGameObject("Run").AddComponent<GameManager>();
    }

    std::vector<std::string> DesignIds() {
        std::vector<std::string> lines = analytics::AnalyticsService::ReadBack();
        return lines;
    }

    testsupport::ScopedDataFolder data;
};

TEST_F(GameManagerTest, DayTracking) {
    // Read after the fixture has pinned the clock, so the offsets in the cases are exact days.
    const int today = [] { return GameManager::GetCurrentDay(); }();
    struct Case {
        const char* what;
        int storedLast;  // 0: never played (key absent)
        int storedCount;
        int expectedLast;
        int expectedCount;
    };
    // Only a last play exactly one day back extends the streak, as 4 becomes 5. A gap of two days
    // starts again at 1, a second start on the same day keeps 4, and a stored day in the future
    // leaves both values as they were.
    const Case cases[] = {
        {"never played", 0, 0, today, 1},
        {"yesterday", today - 1, 4, today, 5},
        {"a day skipped", today - 2, 4, today, 1},
        {"already today", today, 4, today, 4},
        {"clock set back a day", today + 1, 4, today + 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the values the previous case stored would still be there for the next.
        engine::Prefs::DeleteAll();
        if (c.storedLast != 0) {
            engine::Prefs::SetInt("DayPlayLast", c.storedLast);
            engine::Prefs::SetInt("DayPlayCount", c.storedCount);
        }
        GameManager::CheckDates();
        EXPECT_EQ(engine::Prefs::GetInt("DayPlayLast", 0), c.expectedLast);
        // The default of 1 means a missing count reads as a first day.
        EXPECT_EQ(engine::Prefs::GetInt("DayPlayCount", 1), c.expectedCount);
    }
}

TEST_F(GameManagerTest, ConsecutiveDaysCountUp) {
    // The days give 1, 2 and 3. The second call on each day must change nothing, or the count
    // would end above 3.
    for (int day = 0; day < 3; ++day) {
        GameManager::SetNowForTests(Noon(day));
        GameManager::CheckDates();
        GameManager::CheckDates();
    }
    EXPECT_EQ(engine::Prefs::GetInt("DayPlayCount", 1), 3);
    EXPECT_EQ(engine::Prefs::GetInt("DayPlayLast", 0), GameManager::GetCurrentDay());
}

TEST_F(GameManagerTest, RunsPlayedMilestones) {
    // Every count from 0 to 1200 is reported, so the comparison of the full list also proves that
    // the counts in between, such as 0 or 500, send nothing and that no milestone is sent twice.
    for (int runs = 0; runs <= 1200; ++runs) {
        GameManager::OnAddTotalRunCounter(runs);
    }
    const std::vector<std::string> lines = analytics::AnalyticsService::ReadBack();
    std::vector<std::string> expected;
    for (int runs : {1, 2, 5, 10, 25, 50, 100, 1000}) {
        // The lines are compared as raw text, so key order and spacing count as well.
        expected.push_back(R"({"kind":"design","id":"RunsPlayed:)" + std::to_string(runs) +
                           R"("})");
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(GameManagerTest, TimeScalesPerMode) {
    GameManager& manager = MakeManager();
    struct Case {
        GameMode mode;
        bool menu;
        float timeScale;
        float fixedStep;
    };
    // Slow motion halves the physics step along with the time scale, from 1/60 to 1/120, while
    // high speed keeps 1/60. The last case shows that a menu brings the time scale back to 1 but
    // leaves the slow motion step. The rows share one manager, so each call must also undo what
    // the row before it set.
    const Case cases[] = {
        {GameMode::SlowMotion, false, 0.5f, 1.0f / 120.0f},
        {GameMode::HighSpeed, false, 1.5f, 1.0f / 60.0f},
        {GameMode::Standard, false, 1.0f, 1.0f / 60.0f},
        {GameMode::PerfectJumps, false, 1.0f, 1.0f / 60.0f},
        {GameMode::SlowMotion, true, 1.0f, 1.0f / 120.0f},
    };
    manager.slowTimeScale = 0.5f;
    manager.fastTimeScale = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        manager.gameMode = c.mode;
        manager.UpdateTimeScale(c.menu);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c.fixedStep);
    }
}

TEST_F(GameManagerTest, FirstStartGivesStartCurrencyOnce) {
    // Declared before the subscription and so destroyed after it: the handler never outlives its
    // recorder.
    ArgsRecorder currency;
    EventSubscription sub = EventSubscription::Subscribe(
        Names::UpdateCurrency, NotifyEvent::Bind<&ArgsRecorder::Hear>(currency));
    GameManager& first = MakeManager();
    Frame();
    ASSERT_EQ(currency.heard.size(), 1U);
    EXPECT_EQ(currency.heard[0].GetInt(0), 75);
    EXPECT_EQ(currency.heard[0].GetInt(1), Framework::Events::EventMarkers::RewardCode);
    // The flag reads as 1 while nothing is stored; the stored 0 marks the first start as done.
    EXPECT_EQ(engine::Prefs::GetInt("PPFirstTime", 1), 0);
    // The first manager is gone before the second is made, so the second start can learn of the
    // first only from what was stored.
    engine::Destroy(first.gameObject());
    Frame();
    MakeManager();
    Frame();
    EXPECT_EQ(currency.heard.size(), 1U);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
