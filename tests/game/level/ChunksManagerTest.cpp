/*
 * Exercises the tower spawner: a test sets its public tuning fields, builds a tower, then compares
 * the planned values of its bars, or steps physics and watches them come to rest. Tuning fields
 * must be set before the build, because speeds, intervals, directions and pickups are settled
 * while the tower is made. Two routes lead to a tower: random clusters for an endless run, and a
 * list of entries for a preset level. Tests that build repeatedly remove the old run between
 * passes, and those that change the game clock or the asset folder through static calls have
 * shared state to mind.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelData.h"
#include "game/level/Platform.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/time/Time.h"
#include "tests/game/level/TowerFixture.h"

namespace {

using Kestrow::Framework::Events::EventSubscription;
using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::NotifyEvent;
using Kestrow::Pelloran::Gameplay::GameManager;
using Kestrow::Pelloran::Gameplay::GameMode;
using Kestrow::Pelloran::Gameplay::Player;
using Kestrow::Pelloran::Level::ChunksManager;
using Kestrow::Pelloran::Level::LevelData;
using Kestrow::Pelloran::Level::Platform;
using Kestrow::Pelloran::Level::PlatformValues;

// Reads one value from each platform through a pointer to member, keeping tower order, so a whole
// column such as speeds or directions can be compared in a single expectation.
std::vector<float> Field(const std::vector<Platform*>& platforms, float PlatformValues::*field) {
    std::vector<float> values;
    for (const Platform* platform : platforms) {
        values.push_back(platform->_platformValues.*field);
    }
    return values;
}

// Adds two set-up helpers and a small preset level to the tower fixture, whose spawner, builder
// and stepping functions the tests use directly.
class ChunksManagerTest : public leveltest::TowerFixture {
  protected:
    // Sets the level count after InitValues and before StartGame, which builds the tower. An
    // earlier tower is not cleared here, so a test that builds again calls removeOldRun first.
    void BuildEndless(int platforms) {
        spawner->InitValues();
        spawner->levelNumber = platforms;
        spawner->StartGame();
    }

    // The level of three entries whose rests fall at 2.0, 3.0 and 3.5 s.
    static std::shared_ptr<const LevelData> ThreeStepLevel() {
        // The first value of an entry gives the speed, so the three bars travel 180/90 = 2 s, 2 s
        // and 180/45 = 4 s. The second value is the gap after the rest below: 2 + 1 = 3 s, then 3
        // + 0.5 = 3.5 s. The first entry has no bar below it, so its 9.0 shows up in none of the
        // expected times.
        auto level = std::make_shared<LevelData>();
        level->platforms = {{90.0f, 9.0f, LevelData::Direction::Right},
                            {90.0f, 1.0f, LevelData::Direction::Left},
                            {45.0f, 0.5f, LevelData::Direction::Right}};
        return level;
    }

    // Gives the test a GameManager that has already been through one step. Tests without this call
    // run with no controller, and the spawner then scores and treats the tower as finite.
    GameManager& AddRunController() {
        GameManager& run = engine().CreateGameObject("Run").AddComponent<GameManager>();
        Steps(1);
        return run;
    }
};

TEST_F(ChunksManagerTest, ClustersOfTwoGiveDirectionsSpeedsAndIntervalsInPairs) {
    // Equal low and high bounds take the chance out of the cluster size, so the pairs below are
    // certain. Speeds and intervals keep a real range and are still drawn at random for each
    // cluster.
    spawner->lowClusterSize = spawner->highClusterSize = 2;
    spawner->lowSpeed = 60.0f;
    spawner->highSpeed = 200.0f;
    spawner->lowInterval = 0.5f;
    spawner->highInterval = 3.0f;
    BuildEndless(12);
    const std::vector<Platform*> platforms = spawner->Platforms();
    ASSERT_EQ(platforms.size(), 12u);
    EXPECT_EQ(Field(platforms, &PlatformValues::Direction),
              (std::vector<float>{-1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1}));
    const std::vector<float> speeds = Field(platforms, &PlatformValues::Speed);
    const std::vector<float> intervals = Field(platforms, &PlatformValues::Delay);
    // Each pass looks at one cluster, the bars i and i + 1. The index counts from 1 while the
    // height counts from 0: at i = 4 the bar has idx 5 and stands at 4.
    for (std::size_t i = 0; i < platforms.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(speeds[i], speeds[i + 1]);
        EXPECT_EQ(intervals[i], intervals[i + 1]);
        EXPECT_EQ(platforms[i]->idx, static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(platforms[i]->currentY, static_cast<float>(i));
    }
    EXPECT_NE(speeds[0], speeds[2]) << "a new cluster draws a new speed";
}

TEST_F(ChunksManagerTest, EndlessRestTimesFollowTheIntervals) {
    BuildEndless(30);
    const std::vector<Platform*> platforms = spawner->Platforms();
    // Carries the expected rest time up the tower, so each bar is checked against the sum of the
    // intervals below it and not only against its neighbour.
    float rest = 0.0f;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        SCOPED_TRACE(i);
        const PlatformValues& v = platforms[i]->_platformValues;
        // A bar swings through 180 degrees, so its travel time is 180 divided by its speed; at 90
        // degrees per second that is 2 s.
        EXPECT_FLOAT_EQ(v.TimeToTravel, 180.0f / v.Speed);
        // The first bar rests after its own travel, and each later one rests the previous bar's
        // Delay after that bar. A start time is therefore the rest time less the bar's own travel,
        // which is why a slow bar has to start earlier than a fast one due at the same moment.
        rest = i == 0 ? v.TimeToTravel : rest + platforms[i - 1]->_platformValues.Delay;
        EXPECT_NEAR(v.DelayAfterLevelStart + v.TimeToTravel, rest, 1e-4f);
    }
    ASSERT_EQ(spawner->pValuesList.size(), platforms.size());
    // This list is ordered by start time, which need not be tower order: a slow bar high up can
    // have to start before a faster one below it.
    for (std::size_t i = 1; i < spawner->pValuesList.size(); ++i) {
        EXPECT_LE(spawner->pValuesList[i - 1].DelayAfterLevelStart,
                  spawner->pValuesList[i].DelayAfterLevelStart);
    }
}

TEST_F(ChunksManagerTest, OneSeedGivesOneTower) {
    // Reseeds before each build, so both calls begin from the same random state whichever of them
    // the compiler evaluates first. Start times and speeds are joined into one list, and the run
    // is then removed so that the next call measures only its own tower.
    const auto build = [this] {
        engine::Random::InitState(42);
        BuildEndless(20);
        std::vector<float> all = Field(spawner->Platforms(), &PlatformValues::DelayAfterLevelStart);
        const std::vector<float> speeds = Field(spawner->Platforms(), &PlatformValues::Speed);
        all.insert(all.end(), speeds.begin(), speeds.end());
        spawner->removeOldRun();
        Steps(1);
        return all;
    };
    // A wide speed range gives the seed something to decide; with one fixed speed, equal speeds
    // would prove nothing about the random state.
    spawner->lowSpeed = 60.0f;
    spawner->highSpeed = 200.0f;
    EXPECT_EQ(build(), build());
}

TEST_F(ChunksManagerTest, APresetLevelRestsAt2And3And3HalfSeconds) {
    struct Case {
        float timeScale;
        std::vector<float> speeds;
        std::vector<float> delays;
        std::vector<float> starts;
    };
    // At scale 1 the starts are the rests less the travel times: 2 - 2 = 0, 3 - 2 = 1 and 3.5 - 4
    // = -0.5. At scale 0.5 the speeds double, so the travels are 1, 1 and 2 s; the gaps stay 1 and
    // 0.5 s, the rests fall at 1, 2 and 2.5 s, and the starts are 0, 1 and 0.5. A bar's Delay is
    // the gap to the next bar, so the last one has 0.
    const Case cases[] = {{1.0f, {90, 90, 45}, {1.0f, 0.5f, 0.0f}, {0.0f, 1.0f, -0.5f}},
                          {0.5f, {180, 180, 90}, {1.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        spawner->InitValues();
        // The level has to be in place before the planning call, which reads its entries and
        // builds the three platforms without StartGame.
        spawner->levelData = ThreeStepLevel();
        spawner->calculateJumpIntervalsPreset(c.timeScale);
        const std::vector<Platform*> platforms = spawner->Platforms();
        ASSERT_EQ(platforms.size(), 3u);
        EXPECT_EQ(Field(platforms, &PlatformValues::Speed), c.speeds);
        EXPECT_EQ(Field(platforms, &PlatformValues::Delay), c.delays);
        EXPECT_EQ(Field(platforms, &PlatformValues::DelayAfterLevelStart), c.starts);
        EXPECT_EQ(Field(platforms, &PlatformValues::Direction), (std::vector<float>{1, -1, 1}));
        spawner->removeOldRun();
        Steps(1);
    }
}

TEST_F(ChunksManagerTest, APresetLevelsPlatformsComeToRestAtTheirTimes) {
    spawner->InitValues();
    spawner->levelData = ThreeStepLevel();
    spawner->StartGame();
    EXPECT_EQ(spawner->levelData, nullptr) << "the level data is used once";
    const std::vector<Platform*> platforms = spawner->Platforms();
    ASSERT_EQ(platforms.size(), 3u);
    // On paper the rests fall at 2.0, 3.0 and 3.5 s. Step 1 is the first physics step: the
    // first bar swings from it and rests 32 steps (2 s) later; the second starts at 1.0 s
    // (step 16); the third's start of -0.5 s cannot be honoured, so it swings its full 4 s
    // from step 1.
    const int restSteps[] = {33, 48, 65};
    // Counts the steps already taken, since restSteps holds absolute step numbers while Steps
    // moves on by a relative amount.
    int step = 0;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        SCOPED_TRACE(i);
        // Stops one step short of the expected rest, so the pair of checks pins the exact step.
        // For the second bar that is 48 - 1 - 33 = 14 steps, then one more to reach 48.
        Steps(restSteps[i] - 1 - step);
        EXPECT_FALSE(platforms[i]->IsDestinationReached());
        Steps(1);
        step = restSteps[i];
        EXPECT_TRUE(platforms[i]->IsDestinationReached());
        EXPECT_EQ(spawner->currentPlatformsCount, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(spawner->Score(), 3);
}

TEST_F(ChunksManagerTest, AFireballLevelsFireballTakesNoLevel) {
    GameManager& run = AddRunController();
    run.gameMode = GameMode::Fireball;
    spawner->fireball = builder->themes.front().stackObjects.front();
    // The shared level is const, so a copy is made whose second entry can be turned into a
    // fireball.
    auto level = std::make_shared<LevelData>(*ThreeStepLevel());
    level->platforms[1].property = LevelData::PlatformProperty::Fireball;
    spawner->InitValues();
    spawner->levelData = level;
    spawner->calculateJumpIntervalsPreset(1.0f);
    const std::vector<Platform*> platforms = spawner->Platforms();
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_FALSE(platforms[0]->isFireball);
    EXPECT_TRUE(platforms[1]->isFireball);
    // The third entry stands at height 1, not 2, because the fireball between them does not use up
    // a level. The two GetHeight calls show the same difference: 2 with fireballs left out, 3 with
    // every entry counted.
    EXPECT_FLOAT_EQ(platforms[2]->currentY, 1.0f);
    EXPECT_EQ(level->GetHeight(true), 2);
    EXPECT_EQ(level->GetHeight(false), 3);
}

TEST_F(ChunksManagerTest, ScoringCountsOnlyNewHighestRestsAndStepsTheTimeScale) {
    spawner->timescaleIncrease = 0.25f;
    int raised = 0;
    int points = 0;
    // Counts the events and adds up the points they carry. An event without an integer argument
    // adds 0, so it would show as a raised count without matching points.
    auto onScore = [&](const void*, const GameEventArgs& args) {
        ++raised;
        points += args.GetInt(0).value_or(0);
    };
    EventSubscription subscription =
        EventSubscription::Subscribe(Kestrow::Framework::Events::EventNames::OnScoreIncrease,
                                     NotifyEvent::BindCallable(onScore));
    BuildEndless(3);
    const std::vector<Platform*> platforms = spawner->Platforms();
    struct Case {
        std::size_t platform;
        bool grantScore;
        int score;
        float timeScale;
    };
    // Only the first report earns a point: platform 1 is then the highest, and the repeat and the
    // lower platform 0 change neither score nor clock. Platform 2 is a new highest reported
    // without a score, so the clock still steps from 1.25 to 1.5 while the score stays at 1.
    const Case cases[] = {{1, true, 1, 1.25f},   // a new highest
                          {1, true, 1, 1.25f},   // reported twice
                          {0, true, 1, 1.25f},   // lower than the highest
                          {2, false, 1, 1.5f}};  // higher, without score
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        spawner->platformOnPlace(*platforms[cases[i].platform], cases[i].grantScore);
        EXPECT_EQ(spawner->Score(), cases[i].score);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), cases[i].timeScale);
        // The count of placed platforms goes up with each report, even the repeated and the lower
        // one, so it must not be read as a height.
        EXPECT_EQ(spawner->currentPlatformsCount, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(points, 1);
}

TEST_F(ChunksManagerTest, ScoringInAPresetLevelRaisesNothing) {
    GameManager& run = AddRunController();
    run.gameMode = GameMode::SlowMotion;
    // The tower is built the same way as in the test above; what differs is the controller with
    // its SlowMotion mode, so it is the mode, not the presence of level data, that keeps the score
    // at 0.
    BuildEndless(2);
    spawner->platformOnPlace(*spawner->Platforms()[0], true);
    EXPECT_EQ(spawner->Score(), 0);
    EXPECT_EQ(spawner->lastPlaced, 0.0f);
}

TEST_F(ChunksManagerTest, LandingKeepsTheEndlessTowerAheadOfTheCharacter) {
    struct Case {
        int ahead;
        int landedOn;
        std::size_t added;
    };
    // The tower has to reach landedOn + ahead. Landing on 5 with 10 ahead needs 15 bars, so 3 join
    // the 12; landing on 1 needs 11 and adds none; landing on 12 with 20 ahead needs 32 and adds
    // 20. With 0 ahead the run is finite and does not grow.
    for (const Case c : {Case{10, 5, 3}, Case{0, 5, 0}, Case{10, 1, 0}, Case{20, 12, 20}}) {
        SCOPED_TRACE(c.ahead);
        GameManager& run = AddRunController();
        run.endlessLevelNumber = c.ahead;
        BuildEndless(12);
        EXPECT_FALSE(spawner->completionCheck(c.landedOn));
        const std::vector<Platform*> platforms = spawner->Platforms();
        ASSERT_EQ(platforms.size(), 12u + c.added);
        // The order list has to grow together with the platforms, or an added bar would be missing
        // from it.
        EXPECT_EQ(spawner->order.size(), platforms.size());
        if (c.added > 0) {
            const Platform& last = *platforms.back();
            EXPECT_EQ(last.idx, static_cast<int>(platforms.size()));
            EXPECT_FLOAT_EQ(last.currentY, static_cast<float>(platforms.size() - 1));
            const PlatformValues& previous = platforms[platforms.size() - 2]->_platformValues;
            // Compares planned rest times, not start times, because a slow bar may start before
            // the one below it and still come to rest after it.
            EXPECT_GT(last._platformValues.DelayAfterLevelStart + last._platformValues.TimeToTravel,
                      previous.DelayAfterLevelStart + previous.TimeToTravel)
                << "an added platform rests after the one below it";
        }
        // The run and its controller both go before the next pass, which makes its own controller
        // with another endlessLevelNumber.
        spawner->removeOldRun();
        engine::Destroy(run.gameObject());
        Steps(1);
    }
}

// A bar added while the clock is hurried is planned like the bars built with the run: at a
// speed the game clock's speed-up hurries for it (never at the time scale's square), on the
// run's one start clock, resting one interval after the bar below it.
TEST_F(ChunksManagerTest, ABarAddedAtAnyTimeScaleKeepsItsPlannedSpeedAndStartClock) {
    // A single speed and interval make the plan exact: each bar travels 180/90 = 2 s, and rests
    // follow one another by 1 s.
    spawner->lowSpeed = spawner->highSpeed = 90.0f;
    spawner->lowInterval = spawner->highInterval = 1.0f;
    for (const float scale : {1.0f, 2.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(1.0f);
        BuildEndless(2);
        // Bar 1 rests at 2 s of the start clock and bar 2 at 3 s; bar 3 is due at 4 s.
        Steps(16);
        ASSERT_FLOAT_EQ(spawner->RunClock(), 1.0f);
        // The scale changes only after 16 steps at normal speed have brought the start clock to
        // exactly 1 s, so each pass adds its bar at the same point of the plan.
        engine::Time::SetTimeScale(scale);
        spawner->AddPlatform();
        const std::vector<Platform*> platforms = spawner->Platforms();
        ASSERT_EQ(platforms.size(), 3u);
        Platform& added = *platforms.back();
        const PlatformValues& v = added._platformValues;
        EXPECT_FLOAT_EQ(v.Speed, 90.0f);
        EXPECT_FLOAT_EQ(v.Delay, 1.0f);
        // Bar 1 rests at 2 s, bar 2 at 3 s, so the added bar is due at 4 s and starts at 2 s,
        // whatever the time scale was when it was added.
        EXPECT_FLOAT_EQ(v.DelayAfterLevelStart + v.TimeToTravel, 4.0f);
        Steps(1);
        EXPECT_FLOAT_EQ(added.timeMod, platforms.front()->timeMod) << "one start clock";
        bool rested = false;
        // The limit ends the loop if the bar never rests. At scale 1 it needs about 48 frames from
        // the clock's 1 s to its 4 s, so 200 leaves ample room.
        for (int frame = 0; frame < 200 && !rested; ++frame) {
            Steps(1);
            rested = added.IsDestinationReached();
        }
        ASSERT_TRUE(rested);
        // Frames of 1/16 s hold `scale` steps of 1/16 s each: the rest is seen within one.
        EXPECT_NEAR(spawner->RunClock(), 4.0f, scale / 16.0f + 1e-4f);
        spawner->removeOldRun();
        Steps(1);
    }
    engine::Time::SetTimeScale(1.0f);
}

// Each new highest rest hurries the clock by the designer's step, reached gradually over the
// ramp's first rests and never past the cap; a mode whose clock starts above the cap keeps it.
TEST_F(ChunksManagerTest, TheSpeedUpStartsGentlyAndStopsAtItsCap) {
    struct Case {
        const char* what;
        int ramp;
        float cap;
        float startScale;
        std::vector<float> scales;  // after each of the rests in turn
    };
    // A ramp of 0 gives the full step at once, and a cap of 0 means no cap. With a ramp of four
    // the steps are 0.025, 0.05, 0.075 and then 0.1, which add up to 1.025, 1.075, 1.15, 1.25 and
    // 1.35. With a ramp of two and a cap of 1.3, the fourth rest would reach 1.35 and is held at
    // 1.3.
    const Case cases[] = {
        {"steady steps", 0, 0.0f, 1.0f, {1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
        {"a ramp of four", 4, 0.0f, 1.0f, {1.025f, 1.075f, 1.15f, 1.25f, 1.35f}},
        {"a cap", 0, 1.25f, 1.0f, {1.1f, 1.2f, 1.25f, 1.25f, 1.25f}},
        {"a ramp and a cap", 2, 1.3f, 1.0f, {1.05f, 1.15f, 1.25f, 1.3f, 1.3f}},
        {"a clock above the cap", 0, 1.25f, 1.5f, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f}},
    };
    spawner->timescaleIncrease = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spawner->timescaleRampPlatforms = c.ramp;
        spawner->maxTimeScale = c.cap;
        // The scale is set before the run is built and has to survive the build, as the case that
        // starts at 1.5 shows.
        engine::Time::SetTimeScale(c.startScale);
        BuildEndless(static_cast<int>(c.scales.size()));
        const std::vector<Platform*> platforms = spawner->Platforms();
        for (std::size_t i = 0; i < c.scales.size(); ++i) {
            spawner->platformOnPlace(*platforms[i], true);
            EXPECT_NEAR(engine::Time::timeScale(), c.scales[i], 1e-5f) << "rest " << i + 1;
        }
        // Reports the top platform a second time; the clock must stay where the last new highest
        // rest left it.
        spawner->platformOnPlace(*platforms.back(), true);
        EXPECT_NEAR(engine::Time::timeScale(), c.scales.back(), 1e-5f) << "not a new highest";
        spawner->removeOldRun();
        Steps(1);
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ChunksManagerTest, LandingOnTheLastPlatformCompletesAFiniteRun) {
    BuildEndless(4);
    // The argument counts platforms from 1, so 4 is the top of this tower and 3 is not. With no
    // controller present the tower is finite and can be completed.
    EXPECT_FALSE(spawner->completionCheck(3));
    EXPECT_EQ(spawner->landHeight, 3.0f);
    EXPECT_TRUE(spawner->completionCheck(4));
    EXPECT_TRUE(spawner->isLastPlatform(4));
    EXPECT_FALSE(spawner->isLastPlatform(3));
}

TEST_F(ChunksManagerTest, DirectionLookupsSkipFireballsOnTheirWayBack) {
    // Clusters of one make the directions alternate as -1, 1, -1, 1, so a lookup that lands on a
    // neighbour returns the opposite sign and is noticed.
    spawner->lowClusterSize = spawner->highClusterSize = 1;
    BuildEndless(4);
    const std::vector<Platform*> platforms = spawner->Platforms();
    platforms[1]->isFireball = true;
    platforms[1]->secondRound = true;
    EXPECT_EQ(spawner->recursiveGetPlatformDirection(0), -1);
    // Without the skip this would return 1, the fireball's own direction. Index 4 is past the top
    // of the tower and gives 0, which is not a direction.
    EXPECT_EQ(spawner->recursiveGetPlatformDirection(1), -1) << "skips the fireball to platform 3";
    EXPECT_EQ(spawner->recursiveGetPlatformDirection(3), 1);
    EXPECT_EQ(spawner->recursiveGetPlatformDirection(4), 0);
    spawner->currentPlatformsCount = 3;
    // The count of placed platforms serves as the index of the next one: with three placed, the
    // answer comes from index 3, the fourth bar.
    EXPECT_EQ(spawner->getCurrentPlatformDirection(), 1);
}

TEST_F(ChunksManagerTest, RemoveOldRunEmptiesTheContainerAtOnce) {
    BuildEndless(5);
    engine::LogCapture capture;
    spawner->removeOldRun();
    EXPECT_TRUE(capture.Contains("chunksContainer.childCount: 5"));
    EXPECT_EQ(spawner->chunksContainer->childCount(), 0u);
    // No step is taken between removing and building, so bars of the old run that were still in
    // the container would disturb the numbering and the top-platform check below.
    BuildEndless(3);
    EXPECT_EQ(spawner->Platforms().front()->idx, 1);
    EXPECT_TRUE(spawner->isLastPlatform(3)) << "a run built in the same frame counts alone";
}

// Where there is a picture, the bars over the ceiling above the character are hidden: as it
// rises and as it comes back down (a high bounce), the bars the ceiling passes change and the
// others stay as they are.
TEST_F(ChunksManagerTest, BarsOverTheCeilingAreHiddenAndShownAgainAsItMoves) {
    constexpr int kTower = 40;
    engine::render::RenderWorld::Install(engine(), nullptr);
    GameManager& run = AddRunController();
    auto& character = engine().CreateGameObject("Character").AddComponent<Player>();
    BuildEndless(kTower);
    run.gameStarted = true;
    Steps(1);
    // Puts each bar at its final place, so the heights compared below are those of a settled tower
    // and not of bars in mid-swing.
    for (Platform* bar : spawner->Platforms()) {
        bar->MoveToFinalPosition();
    }
    spawner->landHeight = 0.0f;
    const float above = spawner->disableRenderingAbovePlayerY;
    // Checks the whole tower each time, not just the bars near the ceiling, so a bar left in the
    // wrong state by an earlier move is caught as well.
    const auto expectCeiling = [&](float ceiling) {
        for (const Platform* bar : spawner->Platforms()) {
            const float y = bar->transform().position().y;
            EXPECT_EQ(bar->meshRenderer->visible(), y <= ceiling)
                << "bar at " << y << ", ceiling " << ceiling;
        }
    };
    // The heights rise, fall and jump by many levels at once, so the ceiling passes whole groups
    // of bars in both directions. The last drop, from 33.5 to 2, has to hide again the bars that
    // the jump revealed.
    for (const float y : {5.0f, 25.0f, 12.0f, 5.0f, 33.5f, 2.0f}) {
        SCOPED_TRACE(y);
        character.transform().SetPosition(
            {0.0f, y, -Kestrow::Pelloran::Level::BarGeometry::kCharacterDistance});
        Steps(1);
        // The ceiling is measured from the character, but from no lower than one above the last
        // landing. With landHeight at 0 that minimum is 1, below each height tried, so here the
        // character's height decides.
        expectCeiling(std::max(y, spawner->landHeight + 1.0f) + above);
    }
}

TEST_F(ChunksManagerTest, GameOverAndFreezeReachEveryPlatform) {
    BuildEndless(4);
    spawner->SetFrozen(true);
    for (const Platform* platform : spawner->Platforms()) {
        EXPECT_TRUE(platform->frozen);
    }
    spawner->GameOver();
    for (const Platform* platform : spawner->Platforms()) {
        EXPECT_TRUE(platform->gameOver);
        EXPECT_FALSE(platform->canMove);
    }
}

TEST_F(ChunksManagerTest, ReviveSnapsTheFirstUnrestedPlatform) {
    BuildEndless(3);
    // Marks the lowest bar as rested by hand, which makes index 1 the first unrested one. Revive
    // must place that bar alone and leave the next one still to come.
    spawner->Platforms()[0]->destinationReached = true;
    spawner->Revive();
    const std::vector<Platform*> platforms = spawner->Platforms();
    EXPECT_TRUE(platforms[1]->IsDestinationReached());
    EXPECT_FALSE(platforms[2]->IsDestinationReached());
}

TEST_F(ChunksManagerTest, ContainerBoundsStandOnTheSecondPlatform) {
    BuildEndless(6);
    // Four placed platforms give bounds 4 high. Standing on two level heights, their centre lies
    // half of that, 2, above the base, whatever the six bars of the tower would measure.
    spawner->currentPlatformsCount = 4;
    const engine::Bounds bounds = spawner->calculateContainerBoundsEndless();
    // The ground is the first level's floor: the second bar stands two levels above it.
    EXPECT_FLOAT_EQ(bounds.center.y,
                    2.0f * Kestrow::Pelloran::Level::BarGeometry::kLevelHeight + 2.0f);
    EXPECT_FLOAT_EQ(bounds.size().y, 4.0f);
    EXPECT_FLOAT_EQ(bounds.size().x, 0.0f);

    spawner->removeOldRun();
    EXPECT_FLOAT_EQ(spawner->calculateContainerBoundsEndless().size().y, 0.0f)
        << "an empty tower gives empty bounds";
}

TEST_F(ChunksManagerTest, ACurrencyPickupRidesThePlatformItIsDueOn) {
    GameManager& run = AddRunController();
    run.currencyEnabled = true;
    run.currencyObject =
        engine().RegisterTemplate("Coin", [](engine::GameObject* parent) -> engine::GameObject& {
            return engine::CreateGameObject("Coin", parent);
        });
    // Equal bounds fix the gap between pickups at 3. The first is due on platform 1, the next on 1
    // + 3 = 4, and a third would fall on 7, beyond this tower of five. Counted from 0, those are
    // the indices 0 and 3 expected below.
    run.currencyRangeMin = run.currencyRangeMax = 3;
    spawner->nextCoin = 1;
    BuildEndless(5);
    const std::vector<Platform*> platforms = spawner->Platforms();
    const std::vector<std::size_t> withCoin{0, 3};
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        SCOPED_TRACE(i);
        const bool expected = std::find(withCoin.begin(), withCoin.end(), i) != withCoin.end();
        // The bar's own children (its mesh) do not count; coins do.
        const engine::Transform* coin = nullptr;
        std::size_t coins = 0;
        for (std::size_t c = 0; c < platforms[i]->transform().childCount(); ++c) {
            const engine::Transform* child = platforms[i]->transform().GetChild(c);
            if (child->gameObject().name() == "Coin") {
                coin = child;
                ++coins;
            }
        }
        // Asks for exactly one coin on a due platform and none on the others, so a doubled pickup
        // fails as well as a missing one.
        ASSERT_EQ(coins, expected ? 1u : 0u);
        if (expected) {
            const glm::vec3 at = coin->localPosition();
            EXPECT_FLOAT_EQ(at.y, run.currencyVerticalOffset);
            EXPECT_FLOAT_EQ(at.z, 8.7f);
        }
    }
}

TEST_F(ChunksManagerTest, TheDesignerAssetLoadsAndBadValuesFailLoudly) {
    spawner->LoadDesignerValues("spawner.json");
    // Compares the loaded values with each other and with zero, so the shipped numbers can be
    // tuned within these rules without touching the test.
    EXPECT_GT(spawner->lowSpeed, 0.0f);
    EXPECT_LE(spawner->lowSpeed, spawner->highSpeed);
    EXPECT_LE(spawner->lowInterval, spawner->highInterval);
    EXPECT_LE(spawner->lowClusterSize, spawner->highClusterSize);
    EXPECT_GT(spawner->timescaleIncrease, 0.0f);
    EXPECT_FLOAT_EQ(spawner->blockFlashCurve.Evaluate(1.0f), 0.0f);

    // Taken after the good load, so the check at the end can tell whether any rejected asset left
    // a value behind.
    const float highSpeed = spawner->highSpeed;
    // The asset folder is set through a static call, so the current one is remembered and put back
    // once the bad files have been tried.
    const std::filesystem::path kept = engine::DesignerAsset::Folder();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "pelloran-spawner-asset-test";
    std::filesystem::create_directories(folder);
    engine::DesignerAsset::SetFolder(folder);
    struct Case {
        const char* json;
        const char* field;
    };
    // Each text breaks one rule: wrong type, out of range, or a low bound above its high one,
    // which is reported under the low field. Some numbers do not even fit their type: 1e39 is
    // beyond a float, and 10000000000 is beyond a 32-bit integer.
    for (const Case c :
         {Case{R"({"lowSpeed": "fast"})", "lowSpeed"}, Case{R"({"lowSpeed": 0})", "lowSpeed"},
          Case{R"({"lowSpeed": 120, "highSpeed": 60})", "lowSpeed"},
          Case{R"({"lowClusterSize": 3, "highClusterSize": 2})", "lowClusterSize"},
          Case{R"({"blockFlashCurve": 5})", "blockFlashCurve"},
          // Values that would stall the run: no next bar, a clock running down to a stop.
          Case{R"({"lowInterval": 1e20, "highInterval": 1e20})", "lowInterval"},
          Case{R"({"highInterval": 1e20})", "highInterval"},
          Case{R"({"lowInterval": 0})", "lowInterval"},
          Case{R"({"lowInterval": 1.5, "highInterval": 1.2})", "lowInterval"},
          Case{R"({"timescaleIncrease": -1e6})", "timescaleIncrease"},
          Case{R"({"timescaleIncrease": 1})", "timescaleIncrease"},
          Case{R"({"timescaleIncrease": "NaN"})", "timescaleIncrease"},
          Case{R"({"timescaleRampPlatforms": -1})", "timescaleRampPlatforms"},
          Case{R"({"maxTimeScale": 1e20})", "maxTimeScale"},
          Case{R"({"maxTimeScale": -2})", "maxTimeScale"},
          Case{R"({"lowSpeed": 1e20, "highSpeed": 1e20})", "lowSpeed"},
          Case{R"({"highSpeed": 1e39})", "highSpeed"},
          Case{R"({"lowClusterSize": 0, "highClusterSize": 0})", "lowClusterSize"},
          Case{R"({"highClusterSize": 10000000000})", "highClusterSize"},
          Case{R"({"blockFlashDuration": -1})", "blockFlashDuration"},
          Case{R"({"disableRenderingAbovePlayerY": 1e20})", "disableRenderingAbovePlayerY"},
          Case{R"({"blockFlashCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 50}]})",
               "blockFlashCurve"}}) {
        SCOPED_TRACE(c.json);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the loader opens it. Each case overwrites the one before.
        std::ofstream(folder / "bad.json") << c.json;
        try {
            spawner->LoadDesignerValues("bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& error) {
            // The error must name both the file and the field, so that a designer can find the bad
            // value from the message alone.
            EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
    // Several cases carry a highSpeed of their own, such as 60 beside a lowSpeed of 120. Had a
    // loader stored fields before checking them all, that value would now be here.
    EXPECT_EQ(spawner->highSpeed, highSpeed) << "a rejected asset changes nothing";
    engine::DesignerAsset::SetFolder(kept);
    std::filesystem::remove_all(folder);
}

}  // namespace
