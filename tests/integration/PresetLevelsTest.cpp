#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Platform.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Level::BarGeometry;
using Level::LevelManager;
using Level::Platform;

// Every preset level of the game's own level settings, played through the real game scene
// by a player who never errs: each bar is jumped so that it passes beneath and rests before
// the feet come down (the bot's plan at full skill), and each fireball is jumped so that it
// sweeps under the character while its feet are clear. Every level must be cleared.
//
// Where every landing must be perfect the first bar is hopped too. It swings in at the feet
// of the character standing on the ground, and touched while still swinging it stops a few
// degrees short of rest; the streak would then be measured from that angle and the first
// real landing, at rest, would not count as perfect.
//
// A category's levels are played one after the other in one session, as a player goes down
// the level select: each cleared level runs on to the reset that brings the menus back before
// the next one starts.
struct PresetCategory {
    int category = 0;
    std::string name;  // "SlowMotion"
};

std::vector<PresetCategory> AllCategories() {
    const auto settings =
        Level::LevelSettings::FromAsset(engine::DesignerAsset::Load("levels.json"));
    std::vector<PresetCategory> categories;
    for (std::size_t c = 0; c < settings->LevelCategories.size(); ++c) {
        std::string name = settings->LevelCategories[c].Name;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        categories.push_back({static_cast<int>(c), name});
    }
    return categories;
}

// The longest level lasts well under a minute of real time.
constexpr int kLevelFrameBudget = 60 * 90;
// The feet must be this far above a bar's top to let it pass (against rounding).
constexpr float kClearance = 0.05f;
constexpr int kCurveSamples = 240;
// A tap read in a frame starts the jump in that frame's update; tap on the frame whose start
// is nearest the plan.
constexpr float kTapSlackFrames = 1.5f;

class PresetLevelsTest : public GameSceneFixture,
                         public ::testing::WithParamInterface<PresetCategory> {
  protected:
    // Game seconds after a jump's start between which the feet are clear of a bar one level
    // up: a fireball passing within them passes beneath.
    struct AirWindow {
        float rise = 0.0f;
        float fall = 0.0f;
    };

    AirWindow MeasureAir() const {
        const Gameplay::Player& p = player();
        AirWindow window;
        bool found = false;
        for (int i = 0; i <= kCurveSamples; ++i) {
            const float t = static_cast<float>(i) / kCurveSamples;
            if (p.jumpDelta * p.jumpAnimationCurve.Evaluate(t) >=
                BarGeometry::kThickness + kClearance) {
                if (!found) {
                    window.rise = t * p.jumpTransitionTime;
                    found = true;
                }
                window.fall = t * p.jumpTransitionTime;
            }
        }
        return window;
    }

    // The next fireball still to cross the character's place at its level, or none.
    Platform* NextFireball() const {
        const float lowestThreat =
            player().transform().position().y - BarGeometry::kLevelHeight / 2.0f;
        for (const engine::Ref<engine::GameObject>& object : chunks().currentPlatforms) {
            Platform* platform = object ? object->GetComponent<Platform>() : nullptr;
            if (platform != nullptr && platform->isFireball && platform->canMove &&
                !platform->secondRound && object->activeSelf() &&
                platform->transform().position().y >= lowestThreat) {
                return platform;
            }
        }
        return nullptr;
    }

    // Game seconds from now until the hop over the first bar is due, when it is: the bar must
    // come to rest before the feet are back down, and pass under them before its top reaches
    // the character's centre.
    float FirstBarHopIn() const {
        if (manager().gameMode != Gameplay::GameMode::PerfectJumps || player().jumpCount > 0) {
            return std::numeric_limits<float>::max();
        }
        const std::vector<Platform*> bars = chunks().Platforms();
        if (bars.empty() || bars.front()->IsDestinationReached()) {
            return std::numeric_limits<float>::max();
        }
        const Platform& first = *bars.front();
        const float underCentre =
            std::asin(BarGeometry::kWidth / 2.0f / BarGeometry::kCharacterDistance) * 180.0f /
            std::numbers::pi_v<float> / Platform::kStartAngle * first._platformValues.TimeToTravel;
        const float remaining = SecondsUntilRest(first);
        const float earliest = remaining - player().jumpTransitionTime;
        const float latest = remaining - underCentre;
        return std::max(0.0f, (earliest + latest) / 2.0f);
    }

    // Game seconds from now until the next tap is due: for the next bar, or to hop over the
    // next fireball with its crossing in the middle of the feet's time in the air.
    float NextTapIn(const AirWindow& air) const {
        float due = FirstBarHopIn();
        if (NextBar() != nullptr) {
            due = std::min(due, PlannedJumpStart());
        }
        if (const Platform* fireball = NextFireball()) {
            const float crossing = SecondsUntilRest(*fireball);
            due = std::min(due, std::max(0.0f, crossing - (air.rise + air.fall) / 2.0f));
        }
        return due;
    }

    // Plays until the level is cleared; false when the character died or time ran out.
    bool PlayToTheEnd() {
        const AirWindow air = MeasureAir();
        for (int frame = 0; frame < kLevelFrameBudget; ++frame) {
            if (manager().clearedGame) {
                return true;
            }
            if (!manager().gameStarted) {
                return false;
            }
            const float frameSeconds = std::max(engine::Time::deltaTime(), 1e-4f);
            if (player().canJump() && NextTapIn(air) <= kTapSlackFrames * frameSeconds) {
                TapNow();
            } else {
                Frame();
            }
        }
        return manager().clearedGame;
    }
};

TEST_P(PresetLevelsTest, ABotAtFullSkillClearsEveryLevelOfTheCategory) {
    const int c = GetParam().category;
    const testsupport::EventCounter completed(Framework::Events::EventNames::OnLevelCompleted);
    const std::size_t levelCount =
        LevelManager::instance->levelSettings->LevelCategories[static_cast<std::size_t>(c)]
            .Levels.size();
    int cleared = 0;
    for (std::size_t l = 0; l < levelCount; ++l) {
        const std::string name = GetParam().name + "_" + std::to_string(l + 1);
        SCOPED_TRACE(name);
        LevelManager& levels = *LevelManager::instance;
        const Level::LevelCategory& category =
            levels.levelSettings->LevelCategories[static_cast<std::size_t>(c)];
        // What a level-select tile does.
        levels.ActiveCategoryID = c;
        levels.ActiveLevelID = static_cast<int>(l);
        manager().GameStartLevel(category, category.Levels[l]);
        ASSERT_EQ(manager().gameMode, category.Mode);
        const float startGame = engine::Time::time();
        const float startReal = engine::Time::unscaledTime();

        const bool done = PlayToTheEnd();
        EXPECT_TRUE(done) << "died or stalled after " << player().jumpCount
                          << " jumps, standing at y " << player().transform().position().y;
        if (!done) {
            LoadScene(kSeed);
            continue;
        }
        ++cleared;
        RecordProperty(name + "_gameSeconds", std::to_string(engine::Time::time() - startGame));
        RecordProperty(name + "_realSeconds",
                       std::to_string(engine::Time::unscaledTime() - startReal));
        EXPECT_EQ(completed.count(), cleared);
        EXPECT_TRUE(levels.GetLevelCompleted(c, static_cast<int>(l)));
        ASSERT_TRUE(RunUntilReset());
    }
    EXPECT_TRUE(LevelManager::instance->CategoryGetComplete(c));
}

INSTANTIATE_TEST_SUITE_P(Categories, PresetLevelsTest, ::testing::ValuesIn(AllCategories()),
                         [](const ::testing::TestParamInfo<PresetCategory>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
