/*
 * Drives a face by the events of a run and by a flag on the player, and checks which mouth and
 * eyes are active afterwards. The fixture builds the parts and hands them to the face; the mood
 * tests then raise events or set the flag, run frames and compare the parts with a mood through
 * one shared check. Two tests reach past moods: one samples two minutes of blinking and judges the
 * gaps and lengths, the other compares the state of the shared random stream before and after a
 * minute of frames.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/CharacterAnimator.h"
#include "game/gameplay/CharacterFace.h"
#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::GameEventManager;
using Mood = CharacterFace::Mood;

// A face with every part it drives, each a bare object, under a character with a player.
class CharacterFaceTest : public testsupport::EngineFixture {
  protected:
    CharacterFaceTest() {
        engine::GameObject& character = engine::CreateGameObject("Character");
        player = &character.AddComponent<Player>();
        engine::GameObject& body = engine::CreateGameObject("Body", &character);
        face = &body.AddComponent<CharacterFace>();
        for (std::size_t i = 0; i < face->mouths.size(); ++i) {
            face->mouths[i] = &engine::CreateGameObject("Mouth " + std::to_string(i), &body);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            engine::GameObject& eye = engine::CreateGameObject("Eye", &body);
            // The uneven scale lets the blink test tell a lid that multiplies the eye's own height
            // from one that overwrites it: at an opening of 0.5 the height must be 1.15 * 0.5 =
            // 0.575.
            eye.transform().SetLocalScale(kEyeScale);
            face->eyes[i] = &eye;
            face->happyEyes[i] = &engine::CreateGameObject("Happy Eye", &body);
            face->hurtEyes[i] = &engine::CreateGameObject("Squeezed Eye", &body);
        }
        Frame();
    }

    static void Raise(std::string_view event) { GameEventManager::Instance().Notify(event); }

    // The parts on show match the mood: its mouth alone, and the eyes that go with it.
    ::testing::AssertionResult Shows(Mood mood) const {
        if (face->mood() != mood) {
            return ::testing::AssertionFailure() << "mood " << static_cast<int>(face->mood())
                                                 << ", not " << static_cast<int>(mood);
        }
        for (std::size_t i = 0; i < face->mouths.size(); ++i) {
            // The mood's numeric value is the index of its mouth, so the order of the enum and of
            // the mouths must agree. For a mood of value 2, mouth 2 must be active and the others
            // inactive.
            if (face->mouths[i]->activeSelf() != (i == static_cast<std::size_t>(mood))) {
                return ::testing::AssertionFailure() << "mouth " << i << " is shown wrongly";
            }
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (face->eyes[i]->activeSelf() != (mood == Mood::Content || mood == Mood::Open) ||
                face->happyEyes[i]->activeSelf() != (mood == Mood::Cheer) ||
                face->hurtEyes[i]->activeSelf() != (mood == Mood::Hurt)) {
                return ::testing::AssertionFailure() << "the eyes do not match the mood";
            }
        }
        return ::testing::AssertionSuccess();
    }

    static constexpr glm::vec3 kEyeScale{1.0f, 1.15f, 0.6f};
    Player* player = nullptr;
    CharacterFace* face = nullptr;
};

TEST_F(CharacterFaceTest, TheRunsEventsSetTheMoodAndTheLastingOnesAreNotCutShort) {
    struct Case {
        const char* what;
        std::vector<std::string_view> before;
        std::string_view event;
        Mood expected;
    };
    const std::vector<Case> cases = {
        {"a jump opens the mouth", {}, Names::OnJump, Mood::Open},
        {"a perfect landing cheers", {}, Names::OnPerfectJump, Mood::Cheer},
        {"the end of a run hurts", {}, Names::OnDeath, Mood::Hurt},
        {"the revive offer after a hit hurts", {}, Names::OnReviveRequestEvent, Mood::Hurt},
        {"a completed level cheers", {}, Names::OnLevelCompleted, Mood::Cheer},
        {"a jump ends a perfect landing's cheer",
         {Names::OnPerfectJump},
         Names::OnJump,
         Mood::Open},
        {"a perfect landing replaces the open mouth",
         {Names::OnJump},
         Names::OnPerfectJump,
         Mood::Cheer},
        {"a jump keeps a hurt face", {Names::OnDeath}, Names::OnJump, Mood::Hurt},
        {"a perfect landing keeps a hurt face", {Names::OnDeath}, Names::OnPerfectJump, Mood::Hurt},
        {"a completed level keeps a hurt face",
         {Names::OnDeath},
         Names::OnLevelCompleted,
         Mood::Hurt},
        {"an accepted revive ends the hurt face",
         {Names::OnReviveRequestEvent},
         Names::OnReviveAccepted,
         Mood::Content},
        {"a new run ends the hurt face", {Names::OnDeath}, Names::OnGameStart, Mood::Content},
        {"a level's cheer outlasts a jump", {Names::OnLevelCompleted}, Names::OnJump, Mood::Cheer},
        {"a hit ends a level's cheer", {Names::OnLevelCompleted}, Names::OnDeath, Mood::Hurt},
        {"a new run ends a level's cheer",
         {Names::OnLevelCompleted},
         Names::OnGameStart,
         Mood::Content},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one face, and a held mood such as Hurt would otherwise leak into the next
        // row, where a jump does not end it.
        face->Show(Mood::Content);
        for (const std::string_view event : c.before) {
            Raise(event);
        }
        Raise(c.event);
        Frame();
        EXPECT_TRUE(Shows(c.expected));
    }
}

TEST_F(CharacterFaceTest, PassingMoodsGoBackToContentInGameTimeAndHeldOnesStay) {
    // At scale 2 a frame of 1/60 s is worth 1/30 s of game time, so a mood timed in real seconds
    // would last twice as many frames as expected here.
    engine::Time::SetTimeScale(2.0f);
    Raise(Names::OnJump);
    // Half the open time in real seconds is the whole of it in game seconds.
    Frames(static_cast<int>(face->openSeconds * 0.5f * 60.0f) - 2);
    EXPECT_TRUE(Shows(Mood::Open));
    // Two frames short of the end the mouth is still open, and four more take it past. If the open
    // time were 0.5 s, the whole would be 0.5 * 0.5 * 60 = 15 frames, checked after 13 and after
    // 17.
    Frames(4);
    EXPECT_TRUE(Shows(Mood::Content));

    Raise(Names::OnPerfectJump);
    Frames(static_cast<int>(face->cheerSeconds * 0.5f * 60.0f) + 2);
    EXPECT_TRUE(Shows(Mood::Content));

    Raise(Names::OnLevelCompleted);
    Frames(600);
    EXPECT_TRUE(Shows(Mood::Cheer)) << "a completed level cheers until the next run";
    face->Show(Mood::Hurt);
    Frames(600);
    EXPECT_TRUE(Shows(Mood::Hurt));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CharacterFaceTest, AHitWaitingForTheReviveOfferWincesAtOnce) {
    // No event is raised here: the face has to take the wince from the player's flag within one
    // frame.
    player->waitingBeforeRevive = true;
    Frame();
    EXPECT_TRUE(Shows(Mood::Hurt));
    player->waitingBeforeRevive = false;
    Raise(Names::OnReviveAccepted);
    Frame();
    EXPECT_TRUE(Shows(Mood::Content));
}

TEST_F(CharacterFaceTest, BlinksComeAtIrregularGapsWithinTheirBoundsInRealTime) {
    // A run speeds its clock up; the blinks must not speed up with it.
    engine::Time::SetTimeScale(3.0f);
    // The 120 * 120 frames of this length add up to 120 real seconds, which are 360 game seconds
    // at scale 3.
    constexpr double kStep = 1.0 / 120.0;
    constexpr float kSlack = 2.0f / 120.0f;  // a blink starts and ends on a frame
    constexpr float kDoubleGap = 0.12f;
    std::vector<float> gaps;
    std::vector<float> lengths;
    float closedMost = 1.0f;
    double now = 0.0;
    // A negative value means that no blink has ended yet, so the wait before the first blink is
    // not recorded as a gap.
    double endedAt = -1.0;
    double startedAt = 0.0;
    bool was = face->blinking();
    for (int frame = 0; frame < 120 * 120; ++frame) {
        Frame(kStep);
        now += kStep;
        const bool blinking = face->blinking();
        if (blinking) {
            closedMost = std::min(closedMost, face->lidOpening());
            EXPECT_NEAR(face->eyes[0]->transform().localScale().y, kEyeScale.y * face->lidOpening(),
                        1e-5f);
            EXPECT_FLOAT_EQ(face->eyes[0]->transform().localScale().x, kEyeScale.x);
        }
        // A blink starts where the flag turns from false to true. The gap runs from the end of the
        // last blink, not from its start: an end at 4.00 s and a start at 4.12 s give 0.12 s.
        if (blinking && !was) {
            startedAt = now;
            if (endedAt >= 0.0) {
                gaps.push_back(static_cast<float>(now - endedAt));
            }
        }
        // At the end of a blink its narrowest opening is judged and then reset to 1, or one full
        // blink would vouch for the later ones.
        if (!blinking && was) {
            endedAt = now;
            lengths.push_back(static_cast<float>(now - startedAt));
            EXPECT_LE(closedMost, 0.15f) << "each blink shuts the eyes";
            closedMost = 1.0f;
        }
        was = blinking;
    }
    engine::Time::SetTimeScale(1.0f);
    ASSERT_GE(gaps.size(), static_cast<std::size_t>(120.0f / face->blinkGapMax));
    int doubles = 0;
    std::vector<float> plain;
    for (const float gap : gaps) {
        // With the slack, gaps from about 0.103 s to 0.137 s count as the pause inside a double
        // blink and are left out of the bounds for ordinary gaps.
        if (std::abs(gap - kDoubleGap) <= kSlack) {
            ++doubles;
            continue;
        }
        EXPECT_GE(gap, face->blinkGapMin - kSlack);
        EXPECT_LE(gap, face->blinkGapMax + kSlack);
        plain.push_back(gap);
    }
    EXPECT_GT(doubles, 0) << "now and then a blink comes twice";
    EXPECT_LT(doubles, static_cast<int>(gaps.size()) / 2);
    // Taking the largest of an empty list would dereference its end iterator, so the test stops
    // here when there are too few ordinary gaps.
    ASSERT_GE(plain.size(), 3U);
    EXPECT_GT(*std::max_element(plain.begin(), plain.end()) -
                  *std::min_element(plain.begin(), plain.end()),
              1.0f)
        << "the gaps vary";
    for (const float length : lengths) {
        EXPECT_NEAR(length, face->blinkSeconds, kSlack);
    }
}

TEST_F(CharacterFaceTest, NoBlinkOrGlanceDrawsFromTheRunsRandomStream) {
    engine::GameObject& pose = engine::CreateGameObject("Pose", &player->gameObject());
    pose.AddComponent<CharacterAnimator>().face = face;
    engine::Random::InitState(7);
    const engine::RandomStream::State before = engine::Random::state();
    Raise(Names::OnLevelCompleted);
    Frames(60 * 30);
    face->Show(Mood::Content);
    Frames(60 * 30);
    // The state is compared rather than a drawn number, since drawing one would itself move the
    // stream.
    EXPECT_EQ(engine::Random::state().words, before.words);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
