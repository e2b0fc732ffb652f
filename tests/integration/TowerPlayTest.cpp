#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/GameMode.h"
#include "game/level/LevelData.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/time/Time.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Gameplay::GameMode;
using Level::LevelData;
using Level::Platform;

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The tower's own timing, watched without a character in the way: its collider is switched
// off, so no bar knocks it down and the run goes on while every bar swings to rest.
class TowerPlayTest : public GameSceneFixture {
  protected:
    void TakeCharacterOutOfPlay() {
        player().gameObject().GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    }

    // Builds `level` in `mode` the way the level manager starts a preset level.
    void StartPresetLevel(GameMode mode, std::vector<LevelData::PlatformData> platforms) {
        auto level = std::make_shared<LevelData>();
        level->platforms = std::move(platforms);
        chunks().levelData = level;
        manager().gameMode = mode;
        manager().GameStartLevel();
        TakeCharacterOutOfPlay();
    }

    std::vector<Platform*> Bars() const { return chunks().Platforms(); }
};

// --- Clusters -------------------------------------------------------------------------------

TEST_F(TowerPlayTest, ClustersOfTwoGiveSidesSpeedsAndIntervalsInPairs) {
    chunks().lowClusterSize = 2;
    chunks().highClusterSize = 2;
    chunks().lowSpeed = 60.0f;
    chunks().highSpeed = 140.0f;
    chunks().lowInterval = 1.0f;
    chunks().highInterval = 2.0f;
    StartRun();
    // Landings extend the endless tower: the clusters run on across the new bars.
    const std::size_t built = chunks().currentPlatforms.size();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(LandNextBar()) << "landing " << i + 1;
    }
    const std::vector<Platform*> bars = Bars();
    ASSERT_GT(bars.size(), built);
    for (std::size_t i = 0; i + 1 < bars.size(); i += 2) {
        SCOPED_TRACE(testing::Message() << "bars " << i + 1 << " and " << i + 2);
        const float side = (i / 2) % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_EQ(bars[i]->_platformValues.Direction, side);
        EXPECT_EQ(bars[i + 1]->_platformValues.Direction, side);
        if (i + 1 < built) {
            // Built at the start: the same draw for both bars of a pair.
            EXPECT_EQ(bars[i]->_platformValues.Speed, bars[i + 1]->_platformValues.Speed);
            EXPECT_EQ(bars[i]->_platformValues.Delay, bars[i + 1]->_platformValues.Delay);
        }
        if (i + 3 < built) {
            EXPECT_NE(bars[i]->_platformValues.Speed, bars[i + 2]->_platformValues.Speed);
        }
    }
}

// --- Preset levels --------------------------------------------------------------------------

struct PresetTimingCase {
    const char* name;
    GameMode mode;
    std::vector<float> speeds;       // degrees per second, after the mode's time scale
    std::vector<float> plannedRest;  // start time plus swing, on the game clock
    std::vector<float> restSeconds;  // game clock from the start of the level
};

void PrintTo(const PresetTimingCase& c, std::ostream* out) {
    *out << c.name;
}

class PresetTimingTest : public TowerPlayTest,
                         public ::testing::WithParamInterface<PresetTimingCase> {};

// Entries (90, 9), (90, 1), (45, 0.5): the first interval is never used; the timetable says
// rests at 2.0, 3.0 and 3.5 s. The third bar needs 4 s to swing, so its start (3.5 - 4.0)
// is before the level began: it starts at once and rests at 4.0 s. Slow motion doubles
// each speed and runs the start clocks at real time: on the game clock the timetable is
// 1.0, 1.5 and 2.25 s, and every bar keeps it.
TEST_P(PresetTimingTest, AHandMadeLevelRestsItsBarsOnItsTimetable) {
    const PresetTimingCase& c = GetParam();
    StartPresetLevel(c.mode, {{90.0f, 9.0f, LevelData::Direction::Left},
                              {90.0f, 1.0f, LevelData::Direction::Right},
                              {45.0f, 0.5f, LevelData::Direction::Left}});
    const float start = engine::Time::time();
    const std::vector<Platform*> bars = Bars();
    ASSERT_EQ(bars.size(), c.restSeconds.size());
    std::vector<float> rests(bars.size(), -1.0f);
    const bool allRested = RunUntil(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < bars.size(); ++i) {
                if (rests[i] < 0.0f && bars[i]->IsDestinationReached()) {
                    rests[i] = engine::Time::time() - start;
                }
                all = all && rests[i] >= 0.0f;
            }
            return all;
        },
        60 * 8);
    ASSERT_TRUE(allRested);
    EXPECT_TRUE(manager().gameStarted);
    Frame();  // the last turn to rest reaches the transform with the next physics step
    const float tolerance = 2.5f * kFrameSeconds * engine::Time::timeScale();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bar " << i + 1);
        const Level::PlatformValues& values = bars[i]->_platformValues;
        EXPECT_FLOAT_EQ(values.Speed, c.speeds[i]);
        const float planned =
            (values.DelayAfterLevelStart - bars[i]->gameStartedTime) / bars[i]->timeMod +
            values.TimeToTravel;
        EXPECT_NEAR(planned, c.plannedRest[i], 1e-4f);
        EXPECT_FLOAT_EQ(bars[i]->transform().localPosition().y, static_cast<float>(i));
        // The swing's last step and the rest it reports fall within two frames of the plan.
        EXPECT_NEAR(rests[i], c.restSeconds[i], tolerance);
        EXPECT_NEAR(bars[i]->CurrentYaw(), Platform::kRestAngle, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PresetTimingTest,
                         ::testing::Values(PresetTimingCase{"Standard",
                                                            GameMode::Standard,
                                                            {90.0f, 90.0f, 45.0f},
                                                            {2.0f, 3.0f, 3.5f},
                                                            {2.0f, 3.0f, 4.0f}},
                                           PresetTimingCase{"SlowMotion",
                                                            GameMode::SlowMotion,
                                                            {180.0f, 180.0f, 90.0f},
                                                            {1.0f, 1.5f, 2.25f},
                                                            {1.0f, 1.5f, 2.25f}}),
                         [](const ::testing::TestParamInfo<PresetTimingCase>& param) {
                             return param.param.name;
                         });

// --- Fireballs ------------------------------------------------------------------------------

TEST_F(TowerPlayTest, AFireballSweepsOnFromItsSideAndVanishesWithoutALevel) {
    chunks().fireball = Themes::ThemeBuilder::instance->getActiveTheme().stackObjects.front();
    StartPresetLevel(GameMode::Fireball, {{90.0f, 0.0f, LevelData::Direction::Right,
                                           LevelData::PlatformProperty::Fireball},
                                          {90.0f, 6.0f, LevelData::Direction::Left}});
    const std::vector<Platform*> bars = Bars();
    ASSERT_EQ(bars.size(), 2U);
    Platform& fireball = *bars[0];
    ASSERT_TRUE(fireball.isFireball);
    EXPECT_FALSE(bars[1]->isFireball);
    EXPECT_LT(fireball.transform().localScale().x, 0.0f) << "a fireball from the right is mirrored";
    EXPECT_EQ(bars[1]->transform().localPosition().y, fireball.transform().localPosition().y)
        << "a fireball takes no level of the tower";

    // First half: from its side, direction 1, swinging 90 -> 180 degrees.
    ASSERT_TRUE(RunUntil([&] { return fireball.IsSwinging(); }));
    EXPECT_EQ(fireball.GetDirection(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return fireball.secondRound; }, 60 * 3));
    // Second half: on through the stack, no side any more, back towards 90 degrees.
    EXPECT_EQ(fireball.GetDirection(), 0.0f);
    Frames(30);
    const float yaw = fireball.CurrentYaw();
    EXPECT_GT(yaw, 180.0f);
    EXPECT_LT(yaw, 270.0f);
    ASSERT_TRUE(RunUntil([&] { return !fireball.gameObject().activeSelf(); }, 60 * 3));
    EXPECT_FALSE(fireball.IsDestinationReached());
    EXPECT_EQ(chunks().currentPlatformsCount, 0) << "a fireball never comes to rest";
}

// --- A frozen bar ---------------------------------------------------------------------------

TEST_F(TowerPlayTest, AFrozenBarHoldsItsAngleAndResumesFromIt) {
    StartRun();
    TakeCharacterOutOfPlay();
    Platform* bar = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        bar = NextBar();
        return bar != nullptr && bar->IsSwinging() &&
               std::abs(Platform::kRestAngle - bar->CurrentYaw()) < Platform::kStartAngle / 2.0f;
    }));
    const std::vector<Platform*> bars = Bars();
    std::size_t next = static_cast<std::size_t>(bar->idx);  // the bars after it
    while (next < bars.size() && bars[next]->animating) {
        ++next;
    }
    ASSERT_LT(next, bars.size()) << "a bar still waiting for its start";
    const float waitingTimer = bars[next]->timer;
    const float angle = bar->CurrentYaw();

    chunks().SetFrozen(true);
    Frame();  // the turn asked for before the freeze reaches the transform
    const float frozenAt = bar->CurrentYaw();
    EXPECT_NEAR(frozenAt, angle, bar->_platformValues.Speed * 2.0f * kFrameSeconds);
    Frames(45);
    EXPECT_FLOAT_EQ(bar->CurrentYaw(), frozenAt);
    EXPECT_FALSE(bar->IsDestinationReached());
    EXPECT_FLOAT_EQ(bars[next]->timer, waitingTimer) << "a waiting bar's start clock stops too";

    chunks().SetFrozen(false);
    Frame();
    Frame();
    const float step = std::abs(bar->CurrentYaw() - frozenAt);
    EXPECT_GT(step, 0.0f);
    const float mostInAFrame =
        bar->_platformValues.Speed * 2.0f * kFrameSeconds * engine::Time::timeScale();
    EXPECT_LE(step, mostInAFrame);
    ASSERT_TRUE(RunUntil([&] { return bar->IsDestinationReached(); }, 60 * 2));
    Frame();
    EXPECT_NEAR(bar->CurrentYaw(), Platform::kRestAngle, 0.01f);
    EXPECT_GT(bars[next]->timer, waitingTimer);
}

// --- A tall tower's sleepers -----------------------------------------------------------------

// Waiting bars whose start is far off sleep and wake on a clock kept for them; a bar that
// slept must wake with, bit for bit, the start clock it would have counted: the same as a
// bar built with it that never slept.
TEST_F(TowerPlayTest, SleepingBarsWakeWithTheClockTheyWouldHaveCounted) {
    StartRun();
    TakeCharacterOutOfPlay();
    Frame();
    const std::vector<Platform*> bars = Bars();
    const auto waiting = [](const Platform* bar) {
        return bar->canMove && !bar->animating && !bar->IsDestinationReached();
    };
    std::vector<const Platform*> asleepAtStart;
    for (const Platform* bar : bars) {
        if (waiting(bar) && bar->sleeping()) {
            asleepAtStart.push_back(bar);
        }
    }
    EXPECT_GT(asleepAtStart.size(), bars.size() / 2);

    const int rested = chunks().currentPlatformsCount;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frame();
        const Platform* reference = nullptr;
        for (const Platform* bar : bars) {
            if (!waiting(bar) || bar->sleeping()) {
                continue;
            }
            if (reference == nullptr) {
                reference = bar;
            } else {
                ASSERT_EQ(bar->timer, reference->timer) << "bar " << bar->idx << " against bar "
                                                        << reference->idx << ", frame " << frame;
            }
        }
    }
    EXPECT_GT(chunks().currentPlatformsCount, rested + 4) << "bars kept coming to rest";
    const auto swung = std::count_if(asleepAtStart.begin(), asleepAtStart.end(),
                                     [](const Platform* bar) { return bar->animating; });
    EXPECT_GT(swung, 0) << "sleepers woke in time to swing";

    // Telling the whole tower something wakes every sleeper first, on the same clock.
    chunks().SetFrozen(true);
    const Platform* reference = nullptr;
    for (const Platform* bar : bars) {
        if (waiting(bar)) {
            EXPECT_FALSE(bar->sleeping()) << "bar " << bar->idx;
            if (reference != nullptr) {
                EXPECT_EQ(bar->timer, reference->timer) << "bar " << bar->idx;
            }
            reference = bar;
        }
    }
    EXPECT_NE(reference, nullptr);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
