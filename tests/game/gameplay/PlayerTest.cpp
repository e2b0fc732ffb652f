/*
 * Checks the player's contact judging, remembered taps, jump arc and perfect streak. Touch builds
 * a contact with a bar and sends it through OnCollisionEnter, the whole landing decision, while
 * the streak tests call HandlePerfectJump directly. Tests place the character at a point of a jump
 * by writing jumpTimer and its position before the contact. There is no run controller here, so
 * the lenience the fixture sets is the one that holds.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/ContactPoint.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

constexpr float kLenience = 0.025f;  // degrees, the run controller's precision
constexpr float kStandY = 2.0f;      // the character's centre, one level above the bar below

// Records the int argument of every event it hears.
struct EventRecorder {
    std::vector<int> values;
    void Hear(const void* /*sender*/, const GameEventArgs& args) {
        // An event without an int shows up as -1 instead of being lost, so counts of events stay
        // right.
        values.push_back(args.GetInt(0).value_or(-1));
    }
};

class PlayerTest : public testsupport::EngineFixture {
  protected:
    PlayerTest() {
        audio::Audio::Reset();
        engine::GameObject& character = engine::CreateGameObject("Character");
        character.transform().SetPosition({0.0f, kStandY, -8.7f});
        player = &character.AddComponent<Player>();
        // With a jump of one second, jumpTimer is also the share of the jump that has passed: 0.5
        // is the top.
        player->jumpTransitionTime = 1.0f;
        // Read as time, value and two slopes, the keys trace the arc 4t(1 - t): 0 at the start,
        // 0.75 at a quarter, 1 at the middle and 0 at the end.
        player->jumpAnimationCurve = engine::AnimationCurve(
            {{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
        player->PerfectJumpSequences = {{3, 1, {}, {}}, {5, 3, {}, {}}};
        Frame();
        player->StartGame();
        // Without this the player's own wider lenience of 0.48 degrees would apply.
        player->perfectLenience = kLenience;
    }
    ~PlayerTest() override { audio::Audio::Reset(); }

    Level::Platform& MakePlatform(float y, float angle) {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, y, 0.0f});
        bar.transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
        auto& platform = bar.AddComponent<Level::Platform>();
        // Numbers the bars from 1, so no two in a test share an idx.
        platform.idx = static_cast<int>(++platforms);
        return platform;
    }

    void Touch(Level::Platform& platform) {
        engine::Collision contact;
        contact.gameObject = &platform.gameObject();
        contact.transform = &platform.transform();
        contact.root = &platform.transform().root();
        // The contact holds only a span over this point, so the point is a fixture member that
        // outlives the call.
        contactPoint.point = platform.transform().position();
        contact.contacts = std::span<const engine::ContactPoint>(&contactPoint, 1);
        contact.point = contactPoint.point;
        player->OnCollisionEnter(contact);
    }

    testsupport::ScopedDataFolder data;
    Player* player = nullptr;
    engine::ContactPoint contactPoint{};
    std::size_t platforms = 0;
};

TEST_F(PlayerTest, ContactJudgedByJumpTimeAndHeight) {
    struct Case {
        float jumpTimer;
        float characterY;
        bool lands;
    };
    // A landing needs both a timer that is not in the rising half and enough height over the bar,
    // which lies at 1. A character at 2 is high enough; at 1.85 it is not, even while falling. A
    // timer of 0 means no jump is running, so it is not taken for rising.
    const Case cases[] = {
        {0.4f, kStandY, false},       // still rising: the bar hit it from below
        {0.6f, kStandY, true},        // falling onto the bar
        {0.0f, kStandY, true},        // standing, bar below: a landing
        {0.6f, 1.0f + 0.85f, false},  // level with the bar: hit from the side
        {0.5f, kStandY, false},       // the middle of the jump still counts as rising
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "jumpTimer " << c.jumpTimer << " y " << c.characterY);
        // A failed contact stops updates and leaves the player waiting for a revive, so each case
        // starts again from a fresh run with the revive unused.
        player->StartGame();
        player->waitingBeforeRevive = false;
        player->reviveUsed = false;
        player->gameObject().transform().SetPosition({0.0f, c.characterY, -8.7f});
        player->jumpTimer = c.jumpTimer;
        Touch(MakePlatform(1.0f, 180.0f));
        EXPECT_EQ(player->canUpdate, c.lands);
        EXPECT_EQ(player->waitingBeforeRevive, !c.lands);
        EXPECT_TRUE(player->iCanJump);
    }
}

TEST_F(PlayerTest, TapInTheAirIsRememberedForPointTwoSeconds) {
    struct Case {
        int framesBeforeLanding;  // at 60 frames per second
        int expectedJumps;
    };
    // The two cases lie on either side of 0.2 s: the first tap is still remembered and makes a
    // second jump, the second has lapsed.
    const Case cases[] = {{9, 2}, {15, 1}};  // 0.15 s and 0.25 s
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.framesBeforeLanding << " frames before landing");
        player->StartGame();
        player->Jump();
        EXPECT_FALSE(player->canJump());
        player->runTimer();
        Frames(c.framesBeforeLanding);
        // Puts the character one level above a bar at 2 and, with the timer at 0.75, in the
        // falling half, so the contact counts as a landing wherever the frames before had brought
        // it.
        player->gameObject().transform().SetPosition({0.0f, kStandY + 1.0f, -8.7f});
        player->jumpTimer = 0.75f;
        Touch(MakePlatform(kStandY, 180.0f));
        EXPECT_EQ(player->jumpCount, c.expectedJumps);
        // A remembered tap jumps at once on landing, so the player is in the air again and cannot
        // jump; without it, the landing gives the jump back.
        EXPECT_EQ(player->canJump(), c.expectedJumps == 1);
        // A third of a second, longer than a tap is remembered, passes before the next case.
        Frames(20);
    }
}

TEST_F(PlayerTest, JumpFollowsTheCurveAndReturnsWithoutALanding) {
    player->Jump();
    float peak = 0.0f;
    // 70 frames are about 1.17 s, enough for the whole one-second jump and a little rest after it.
    for (int i = 0; i < 70; ++i) {
        Frame();
        peak = std::max(peak, player->transform().position().y);
    }
    // The tolerance allows for frames that fall just beside the exact top of the arc.
    EXPECT_NEAR(peak, kStandY + player->jumpDelta, 0.01f);
    EXPECT_FLOAT_EQ(player->transform().position().y, kStandY);
    // The end of the arc does not give the jump back; only a landing does, and none came.
    EXPECT_FALSE(player->canJump());
}

TEST_F(PlayerTest, PerfectStreakStagesAndFever) {
    EventRecorder scores;
    EventRecorder perfects;
    EventSubscription scoreSub = EventSubscription::Subscribe(
        Names::OnScoreIncrease, NotifyEvent::Bind<&EventRecorder::Hear>(scores));
    EventSubscription perfectSub = EventSubscription::Subscribe(
        Names::OnPerfectJump, NotifyEvent::Bind<&EventRecorder::Hear>(perfects));
    struct Step {
        bool perfect;
        int bonus;  // 0: no bonus event
        bool fever;
        int stage;
    };
    // The bonus is the score of the stage that was active before the landing: the third perfect
    // landing still pays 1 although it moves on to stage 1, and the next one pays 3.
    const Step steps[] = {
        {true, 0, false, 0},  // the first landing starts the streak
        {true, 1, false, 0}, {true, 1, false, 0}, {true, 1, false, 1},
        {true, 3, true, 1},  // the fourth perfect landing: the last stage's score, fever
        {true, 3, true, 1},  {true, 3, true, 1},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i + 1);
        // Cleared for each landing, so the comparison also catches a second bonus event.
        scores.values.clear();
        EXPECT_TRUE(player->HandlePerfectJump(MakePlatform(static_cast<float>(i), 180.0f)));
        EXPECT_EQ(scores.values,
                  steps[i].bonus == 0 ? std::vector<int>{} : std::vector<int>{steps[i].bonus});
        EXPECT_EQ(player->enableFeverMode, steps[i].fever);
        EXPECT_EQ(player->PerfectJumpActiveSequence, steps[i].stage);
    }
    // Seven landings make six perfect ones, as the first has nothing to match.
    EXPECT_EQ(player->perfectJumpCount, 6);
    EXPECT_EQ(perfects.values.size(), 6U);
    ASSERT_NE(audio::Audio::Recording(), nullptr);
    // Fever lasts over three landings here, but the cheer sounds only when it starts.
    EXPECT_EQ(audio::Audio::Recording()->CountOf("theme1Cheer"), 1U);
}

TEST_F(PlayerTest, StreakBreaksOnAnotherAngleAndIgnoresTheSamePlatform) {
    Level::Platform& first = MakePlatform(1.0f, 180.0f);
    EXPECT_TRUE(player->HandlePerfectJump(first));
    EXPECT_TRUE(player->HandlePerfectJump(MakePlatform(2.0f, 180.0f)));
    EXPECT_EQ(player->PerfectJumpTotal, 2);

    Level::Platform& same = MakePlatform(3.0f, 180.0f);
    EXPECT_TRUE(player->HandlePerfectJump(same));
    // Touching the same bar again is not perfect, yet it does not break the streak either: the
    // total stays at 3.
    EXPECT_FALSE(player->HandlePerfectJump(same));
    EXPECT_EQ(player->PerfectJumpTotal, 3);

    EXPECT_FALSE(player->HandlePerfectJump(MakePlatform(4.0f, 170.0f)));
    // The total restarts at 1 because the landing that breaks a streak opens the next.
    // perfectJumpCount leaves out opening landings and is not reset by the break, so it stays at
    // 2.
    EXPECT_EQ(player->PerfectJumpTotal, 1);
    EXPECT_EQ(player->PerfectJumpCounter, 1);
    EXPECT_EQ(player->perfectJumpCount, 2);
    EXPECT_FLOAT_EQ(player->PerfectLastJumpX, 170.0f);
    // Judged against the new angle of 170: 0.02 degrees off is inside the lenience of 0.025.
    EXPECT_TRUE(player->HandlePerfectJump(MakePlatform(5.0f, 170.0f + 0.02f)));
    EXPECT_EQ(player->perfectJumpCount, 3);
}

TEST_F(PlayerTest, SingleStageStartsFeverAtEveryStreakStart) {
    // A lone stage is also the last one, so the landing that opens the streak already starts
    // fever.
    player->PerfectJumpSequences = {{3, 2, {}, {}}};
    EXPECT_TRUE(player->HandlePerfectJump(MakePlatform(1.0f, 180.0f)));
    EXPECT_TRUE(player->enableFeverMode);
    EXPECT_FALSE(player->HandlePerfectJump(MakePlatform(2.0f, 90.0f)));
    EXPECT_FALSE(player->enableFeverMode);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
