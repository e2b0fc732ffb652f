#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "framework/utility/TimeUtility.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/ScoreIndicatorManager.h"
#include "game/level/ChunksManager.h"
#include "game/level/PlatformValues.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ResultCard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/localization/Localize.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/TestDays.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using namespace std::chrono;
using Gameplay::DailyTower;

// What decides a tower before anyone plays it: which bar template comes where, and each bar's
// swing (speed, side, the waits between bars).
struct Tower {
    std::vector<int> order;
    std::vector<float> values;

    friend bool operator==(const Tower&, const Tower&) = default;
    friend void PrintTo(const Tower& tower, std::ostream* out) {
        *out << tower.order.size() << " bars, templates " << testing::PrintToString(tower.order)
             << ", swings " << testing::PrintToString(tower.values);
    }
};

// The real game scene, its daily tower's button pressed where it is drawn, as a player does.
class DailyTowerPlayTest : public GameSceneFixture {
  protected:
    ~DailyTowerPlayTest() override {
        DailyTower::SetDate(std::nullopt);
        engine::WallClock::SetForTests(std::nullopt);
    }

    // Taps the named control at its centre once it is shown and takes taps (a screen that is
    // still to come in is not found at all); false when it never did.
    bool TapWhenReady(std::string_view name) {
        engine::ui::RectTransform* rect = nullptr;
        const bool ready = RunUntil([&] {
            engine::GameObject* found = engine().Find(name);
            auto* button = found != nullptr ? found->GetComponent<engine::ui::Button>() : nullptr;
            rect = found != nullptr ? found->GetComponent<engine::ui::RectTransform>() : nullptr;
            return button != nullptr && rect != nullptr && found->activeInHierarchy() &&
                   button->IsInteractable();
        });
        if (!ready) {
            return false;
        }
        input().TapNextFrame(engine::ui::UiSystem::WindowCenterOf(*rect));
        Frame();
        Frame();
        return true;
    }

    static bool Shown(std::string_view name, const engine::Engine& engine) {
        const engine::GameObject* found = engine.Find(name);
        return found != nullptr && found->activeInHierarchy();
    }

    Tower Drawn() const {
        Tower tower{chunks().order, {}};
        for (const Level::PlatformValues& bar : chunks().pValuesList) {
            tower.values.insert(tower.values.end(),
                                {bar.Speed, bar.Direction, bar.Delay, bar.DelayAfterLevelStart});
        }
        return tower;
    }

    // Lands `landings` bars of the run going on, then lets a bar sweep the character off and
    // plays on until the end of the run has been written; the run's score, or -1.
    int FinishRun(int landings) {
        const testsupport::EventCounter deaths(Framework::Events::EventNames::OnDeath);
        for (int i = 0; i < landings; ++i) {
            if (!LandNextBar()) {
                return -1;
            }
        }
        if (!RunUntil([&] { return deaths.count() > 0; })) {
            return -1;
        }
        return chunks().Score();
    }

    // Back from the result card to the main menu.
    bool BackToTheMenu() {
        return TapWhenReady("CloseHighScore") &&
               RunUntil([] { return UI::MainMenu::instance && UI::MainMenu::instance->isOpen; });
    }

    static std::string ShownText(std::string_view name, const engine::Engine& engine) {
        const engine::GameObject* found = engine.Find(name);
        const auto* text = found != nullptr ? found->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text() : "(no text " + std::string(name) + ")";
    }

    static std::string BestLabelTerm(const engine::Engine& engine) {
        const engine::GameObject* found = engine.Find("ResultBestLabel");
        const auto* label =
            found != nullptr ? found->GetComponent<localization::Localize>() : nullptr;
        return label != nullptr ? label->term() : "(no label)";
    }

    static int Stat(std::string_view name) {
        return Framework::Stats::StatManager::Instance()
            .GetStatValue(std::string(name))
            .GetValue<int>();
    }
};

// A day's tower is drawn from its date alone: what was played before it (another run that
// moved the shared random stream on) changes nothing, and another date draws another tower.
TEST_F(DailyTowerPlayTest, TheSameDateBuildsTheSameTowerAndAnotherDateAnother) {
    DailyTower::SetDate(year{2027} / January / 10);
    ASSERT_TRUE(TapWhenReady("DailyTower"));
    ASSERT_TRUE(manager().isGameStarted()) << "the button starts a run";
    ASSERT_TRUE(DailyTower::IsDailyRun());
    const Tower first = Drawn();
    ASSERT_FALSE(first.order.empty());
    ASSERT_FALSE(first.values.empty());
    ASSERT_GE(FinishRun(3), 0);

    // Retry keeps the player on the daily tower and builds it again from the start.
    ASSERT_TRUE(TapWhenReady("Retry"));
    ASSERT_TRUE(manager().isGameStarted());
    EXPECT_TRUE(DailyTower::IsDailyRun());
    EXPECT_EQ(Drawn(), first);
    ASSERT_GE(FinishRun(1), 0);

    DailyTower::SetDate(year{2027} / January / 11);
    ASSERT_TRUE(TapWhenReady("Retry"));
    EXPECT_NE(Drawn(), first) << "the next day's tower is another";

    // The usual Play leaves the daily tower: its run is drawn from the session's stream.
    ASSERT_GE(FinishRun(0), 0);
    ASSERT_TRUE(BackToTheMenu());
    ASSERT_TRUE(TapWhenReady("Play"));
    ASSERT_TRUE(manager().isGameStarted());
    EXPECT_FALSE(DailyTower::IsDailyRun());
}

// The daily best is its own: a daily run counts in the statistics but leaves the usual high
// score, average and last score where they were; the best is kept with its date, raised only
// by a better score the same day, and a new day starts it from nothing.
TEST_F(DailyTowerPlayTest, TheDailyBestIsKeptPerDateApartFromTheUsualBest) {
    engine::WallClock::SetForTests(testsupport::Noon(0));
    ASSERT_TRUE(TapWhenReady("DailyTower"));
    const int daily = FinishRun(4);
    ASSERT_GT(daily, 0);
    EXPECT_EQ(DailyTower::TodayBest(), daily);
    EXPECT_EQ(engine::Prefs::GetInt(Gameplay::RunScore::kHighScoreKey, 0), 0);
    EXPECT_EQ(engine::Prefs::GetInt(Gameplay::RunScore::kScoreKey, 0), 0);
    EXPECT_EQ(engine::Prefs::GetInt(Gameplay::RunScore::kAverageCountKey, 0), 0);
    EXPECT_EQ(Stat("TotalRuns"), 1) << "a daily run is still a run";

    // The card after it weighs the run against the daily best and names it so.
    ASSERT_TRUE(RunUntil([this] { return Shown("CloseHighScore", engine()); }));
    EXPECT_EQ(BestLabelTerm(engine()), UI::ResultCard::kDailyBestTerm);
    EXPECT_EQ(ShownText("ResultBest", engine()), std::to_string(daily));

    // A worse run the same day keeps the best.
    ASSERT_TRUE(TapWhenReady("Retry"));
    ASSERT_GE(FinishRun(1), 0);
    ASSERT_LT(chunks().Score(), daily);
    EXPECT_EQ(DailyTower::TodayBest(), daily);

    // The menu's button shows the day's tower and its best.
    ASSERT_TRUE(BackToTheMenu());
    EXPECT_EQ(ShownText("DailyDate", engine()), "2026-03-01");
    EXPECT_EQ(ShownText("DailyBest", engine()), "★ " + std::to_string(daily));
    EXPECT_EQ(Stat("TopScore"), 0) << "the card's best, at the next start, is the usual one";
    EXPECT_EQ(Stat("TodaysBestScore"), 0);

    // The usual run after it has the usual records, and the usual card.
    ASSERT_TRUE(TapWhenReady("Play"));
    const int usual = FinishRun(1);
    ASSERT_GT(usual, 0);
    EXPECT_EQ(engine::Prefs::GetInt(Gameplay::RunScore::kHighScoreKey, 0), usual);
    EXPECT_EQ(Stat("TopScore"), usual);
    EXPECT_EQ(DailyTower::TodayBest(), daily) << "an ordinary run leaves the daily best";
    ASSERT_TRUE(RunUntil([this] { return Shown("CloseHighScore", engine()); }));
    EXPECT_EQ(BestLabelTerm(engine()), UI::ResultCard::kBestTerm);

    // The next day's tower starts from nothing, and its first run is its best however low.
    engine::WallClock::SetForTests(testsupport::Noon(1));
    EXPECT_EQ(DailyTower::TodayBest(), 0);
    ASSERT_TRUE(BackToTheMenu());
    EXPECT_EQ(ShownText("DailyDate", engine()), "2026-03-02");
    EXPECT_EQ(ShownText("DailyBest", engine()), "★ 0");
    ASSERT_TRUE(TapWhenReady("DailyTower"));
    const int nextDay = FinishRun(0);
    ASSERT_GE(nextDay, 0);
    EXPECT_EQ(DailyTower::TodayBest(), nextDay);
    EXPECT_EQ(Stat("TotalRuns"), 4);
}

// Which markers stand beside the tower when a run is started from a menu button, with the
// usual records (best 120, average 50, last 95, today's best 80) and a daily best of 115. The
// daily tower is not the player's own: its only record is its best, which stands even where
// the usual best would have pushed it away as too close.
struct DailyMarkersCase {
    const char* name;
    const char* button;
    std::array<bool, 4> shown;  // best, average, last, today's best
    float todaysBest;
};

void PrintTo(const DailyMarkersCase& c, std::ostream* out) {
    *out << c.name;
}

class DailyMarkersTest : public DailyTowerPlayTest,
                         public ::testing::WithParamInterface<DailyMarkersCase> {};

TEST_P(DailyMarkersTest, OnlyTheRecordsOfTheTowerPlayedStandBesideIt) {
    using Kind = Gameplay::ScoreIndicator::IndicatorStat;
    constexpr std::array kKinds{Kind::HighScore, Kind::AverageScore, Kind::PreviousScore,
                                Kind::TodaysBest};
    constexpr int kSettleFrames = 5;
    const DailyMarkersCase& c = GetParam();
    const year_month_day date = year{2027} / January / 10;
    DailyTower::SetDate(date);
    Framework::Saving::SaveManager::Save<std::string>(
        Framework::Utility::TimeUtility::DateText(date), DailyTower::kBestDateKey);
    Framework::Saving::SaveManager::Save<int>(115, DailyTower::kBestScoreKey);
    Gameplay::RunScore& records = *Gameplay::RunScore::instance;
    records.highScore = 120;
    records.averageScore = 50.0f;
    records.previousScore = 95;
    records.todayScore = 80;

    ASSERT_TRUE(TapWhenReady(c.button));
    ASSERT_TRUE(RunUntil([&] {
        return manager().gameStarted && !Gameplay::ScoreIndicatorManager::MenusCoverTheRun();
    }));
    RunUntil([] { return false; }, kSettleFrames);
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        const auto found = Gameplay::ScoreIndicator::indicators.find(kKinds[i]);
        ASSERT_NE(found, Gameplay::ScoreIndicator::indicators.end());
        const engine::GameObject* sign = found->second->Child();
        EXPECT_EQ(sign != nullptr && sign->activeInHierarchy(), c.shown[i]) << "kind " << i;
    }
    EXPECT_FLOAT_EQ(Gameplay::ScoreIndicator::indicators.at(Kind::TodaysBest)->RawScore,
                    c.todaysBest);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DailyMarkersTest,
    ::testing::Values(DailyMarkersCase{"the daily tower shows its own best alone",
                                       "DailyTower",
                                       {false, false, false, true},
                                       115.0f},
                      DailyMarkersCase{"the usual tower shows the usual records",
                                       "Play",
                                       {true, true, true, true},
                                       80.0f}));

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
