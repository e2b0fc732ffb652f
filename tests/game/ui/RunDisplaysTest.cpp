/*
 * Tests what a run shows the player: the perfect landing counter, the particle bursts and the
 * currency reward text. The counter tests share a fixture with a wired counter, and the others
 * build their objects themselves. Most checks follow one pattern: set fields on the player or the
 * run controller, call the display or raise a game event, let frames pass, then read what is on
 * screen. Fields are set before the event because the displays read them when it arrives.
 */
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PerfectJumpParticles.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/StreakLook.h"
#include "game/ui/CurrencyRewardText.h"
#include "game/ui/PerfectJumpCounterUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "scenes/RunEffects.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

namespace Names = Framework::Events::EventNames;

// The counter's text for `digits` perfect landings: "×" and the number.
std::string Times(std::string_view digits) {
    // Empty digits give an empty string without the sign, which matches a counter that has not
    // shown a number yet.
    return digits.empty() ? std::string() : "\u00D7" + std::string(digits);
}

// Sends a named event through the shared manager with the argument 1, the way the game code would.
// The displays under test receive it as listeners and are not called directly.
void Raise(std::string_view eventName) {
    Framework::Events::GameEventManager::Instance().Notify(eventName,
                                                           Framework::Events::GameEventArgs{1});
}

// A counter wired as the scene wires it: the content with its text, a bump on the text and
// an entrance on the content.
class PerfectJumpCounterTest : public testsupport::EngineFixture {
  protected:
    static constexpr float kEntranceSeconds = 0.25f;

    PerfectJumpCounterTest() {
        engine::GameObject& root = engine::CreateGameObject("Counter");
        engine::GameObject& box = engine::CreateGameObject("Content", &root);
        box.SetActive(false);
        counter = &root.AddComponent<PerfectJumpCounterUI>();
        counter->content = &box;
        counter->text = &box.AddComponent<engine::ui::Text>();
        // The entrance slides the content from 300 units to the right into its place at zero.
        tween::TweenAnimation::Settings entrance;
        entrance.type = tween::TweenAnimationType::LocalMove;
        entrance.useFrom = true;
        entrance.from = glm::vec4(300.0f, 0.0f, 0.0f, 0.0f);
        entrance.to = glm::vec4(0.0f);
        entrance.duration = kEntranceSeconds;
        // The counter decides when to play this, so it must not start by itself when the content
        // becomes active.
        entrance.autoplay = false;
        counter->moveAnim = &box.AddComponent<tween::TweenAnimation>(entrance);
        tween::TweenAnimation::Settings bump;
        bump.type = tween::TweenAnimationType::Scale;
        bump.useFrom = true;
        bump.from = glm::vec4(1.3f, 1.3f, 1.3f, 0.0f);
        bump.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        bump.duration = 0.2f;
        bump.autoplay = false;
        // The text sits on the content object, so both animations share that object. They do not
        // clash, since one moves it and the other scales it.
        counter->anim = &counter->text->gameObject().AddComponent<tween::TweenAnimation>(bump);
        content = &box;
        Frame();
    }

    PerfectJumpCounterUI* counter = nullptr;
    engine::GameObject* content = nullptr;
};

TEST_F(PerfectJumpCounterTest, SlidesInOnceThenBumpsWithEachCount) {
    counter->Show(1);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_EQ(counter->text->text(), Times("1"));
    EXPECT_TRUE(counter->moveAnim->isPlaying());
    // Thirty frames are half a second at 60 a second, twice the entrance's length, so the slide is
    // over before the second count.
    Frames(30);
    EXPECT_FALSE(counter->moveAnim->isPlaying());

    counter->Show(2);
    EXPECT_EQ(counter->text->text(), Times("2"));
    EXPECT_TRUE(counter->anim->isPlaying()) << "a visible counter bumps";
    EXPECT_FALSE(counter->moveAnim->isPlaying()) << "and does not slide in again";
}

TEST_F(PerfectJumpCounterTest, HidesAfterTheLeaveAndANewStreakCallsTheLeaveOff) {
    counter->Show(3);
    Frames(30);
    counter->Hide();
    // Five frames are about 0.08 seconds, well inside the 0.25 second slide, so the content must
    // still be active. The 30 frames after the check take it past the end.
    Frames(5);
    EXPECT_TRUE(content->activeSelf()) << "still sliding out";
    Frames(30);
    EXPECT_FALSE(content->activeSelf());

    counter->Show(1);
    Frames(30);
    counter->Hide();
    // Catches the leave while it is under way, so that the next Show has to cancel it.
    Frames(3);
    counter->Show(1);
    // Waits far longer than the leave would have taken. A hide still pending from it would have
    // switched the content off by now.
    Frames(60);
    EXPECT_TRUE(content->activeSelf()) << "the new streak's counter stays on screen";
    EXPECT_EQ(counter->text->text(), Times("1"));
}

TEST_F(PerfectJumpCounterTest, IsNotShownInPresetLevels) {
    auto& manager = engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
    // The mode is changed on the live manager and read again at each Show, so the same counter is
    // refused here and accepted below once the mode is Standard.
    manager.gameMode = Gameplay::GameMode::SlowMotion;
    Frame();
    counter->Show(4);
    EXPECT_FALSE(content->activeSelf());
    manager.gameMode = Gameplay::GameMode::Standard;
    counter->Show(4);
    EXPECT_TRUE(content->activeSelf());
}

// The counter hears each perfect landing and reads the streak from the player; the streak's
// end shows only in the player's count.
TEST_F(PerfectJumpCounterTest, FollowsThePlayersStreakAndLeavesWithItOrWithTheRun) {
    Gameplay::Player& player =
        engine::CreateGameObject("Character").AddComponent<Gameplay::Player>();
    Frame();
    // One moment in a player's streak and what the counter should look like once it has settled.
    struct Step {
        const char* what;
        int streakTotal;  // landings of the player's streak, its first included
        bool perfectLanding;
        const char* event;  // raised after the step, or none
        bool shown;
        const char* count;
    };
    // The steps run on one counter and one player, so each starts from what the step before left
    // and their order matters. The count is the streak total less one, because the landing that
    // opens a streak is not counted: a total of 3 shows 2. Hiding leaves the old text in place,
    // which is why a hidden step still expects the last number.
    const Step steps[] = {
        {"a streak starts", 1, false, nullptr, false, ""},
        {"its first perfect landing", 2, true, nullptr, true, "1"},
        {"the next", 3, true, nullptr, true, "2"},
        {"a landing off the angle starts a new streak", 1, false, nullptr, false, "2"},
        {"a new streak's perfect landing", 2, true, nullptr, true, "1"},
        {"an endless run's end", 2, false, Names::OnDeath.data(), false, "1"},
        {"the next run's first perfect landing", 2, true, nullptr, true, "1"},
        {"a death resets the streak", 0, false, nullptr, false, "1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Set before the event is raised, because the counter takes its number from the player at
        // that moment. In steps without an event, this value alone has to make the counter leave.
        player.PerfectJumpTotal = s.streakTotal;
        if (s.perfectLanding) {
            Raise(Names::OnPerfectJump);
        }
        if (s.event != nullptr) {
            Raise(s.event);
        }
        // Gives the entrance or the leave time to finish; the content only turns inactive once the
        // leave has ended.
        Frames(30);
        EXPECT_EQ(content->activeSelf(), s.shown);
        EXPECT_EQ(counter->text->text(), Times(s.count));
    }
}

// The counter grows bolder with the streak: the digits' size and colour and the pill under
// them follow the tier of the player's landing.
TEST_F(PerfectJumpCounterTest, WearsTheLookOfThePlayersStreakTier) {
    engine::GameObject& ground = engine::CreateGameObject("Pill", content);
    // The other counter tests leave the pill unset, so Show must also work without one.
    counter->pill = &ground.AddComponent<engine::ui::Image>();
    Gameplay::Player& player =
        engine::CreateGameObject("Character").AddComponent<Gameplay::Player>();
    Frame();
    struct Case {
        const char* what;
        int activeSequence;
        int stageCounter;
        bool fever;
        int tier;
    };
    // Without fever the tier follows the active sequence, 0 to 2. The fever row keeps sequence 1
    // yet expects the fever tier, so fever overrides the stage. The last row checks that the look
    // drops back when a new streak begins.
    const Case cases[] = {
        {"the first stage", 0, 1, false, 0},
        {"the second stage", 1, 1, false, 1},
        {"the third stage", 2, 1, false, 2},
        {"fever", 1, 2, true, Gameplay::StreakLook::kFeverTier},
        {"a new streak", 0, 1, false, 0},
    };
    float lastSize = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.PerfectJumpActiveSequence = c.activeSequence;
        player.PerfectJumpCounter = c.stageCounter;
        player.enableFeverMode = c.fever;
        // The count stays at 3 in each case, so a change of look can only come from the player's
        // fields.
        counter->Show(3);
        const Gameplay::StreakLook& look = Gameplay::StreakLook::ForTier(c.tier);
        EXPECT_EQ(counter->tier(), c.tier);
        EXPECT_FLOAT_EQ(counter->text->fontSize(), look.counterSize);
        EXPECT_EQ(counter->text->color(), look.color);
        EXPECT_EQ(counter->pill->color(), look.counterPill);
        // Tier 0 is left out because the last case returns to it from fever, where the size
        // rightly shrinks.
        if (c.tier > 0) {
            EXPECT_GT(counter->text->fontSize(), lastSize) << "bolder than the tier before";
        }
        lastSize = counter->text->fontSize();
        // A Show on a hidden counter slides it in and one on a visible counter bumps it, so either
        // animation counts.
        EXPECT_TRUE(counter->anim->isPlaying() || counter->moveAnim->isPlaying())
            << "every step pulses";
        // Lets the animations run out, so that one found playing in the next case was started by
        // that case's own Show.
        Frames(30);
    }
}

// Quitting leaves the player's streak as it was; the run controller no longer running a run
// is what takes the counter away, and a run still going keeps it.
TEST_F(PerfectJumpCounterTest, LeavesWhenARunIsQuit) {
    auto& manager = engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
    Gameplay::Player& player =
        engine::CreateGameObject("Character").AddComponent<Gameplay::Player>();
    Frame();
    // Marks the run as going on. The counter watches this state as well as the streak.
    manager.gameStarted = true;
    player.PerfectJumpTotal = 4;
    Raise(Names::OnPerfectJump);
    Frames(60);
    // Stops the test here if the counter is not up, since the final check would then pass without
    // showing that the quit hid anything.
    ASSERT_TRUE(content->activeSelf()) << "a run going on keeps its counter";

    manager.exitRun();
    // With the total still at 4, the hiding below cannot be put down to a streak that ended.
    EXPECT_EQ(player.PerfectJumpTotal, 4) << "the quit does not touch the streak";
    Frames(30);
    EXPECT_FALSE(content->activeSelf());
}

using RunEffectsTest = testsupport::EngineFixture;

// The scene's burst: one effect per stage tier and one for fever, each in its tier's colour
// and growing with it, all of them sparks with a shock ring beside them.
TEST_F(RunEffectsTest, TheBurstWearsItsStagesLookAndFeverItsOwn) {
    // Uses the templates the scene itself registers, so this test checks the real burst and not a
    // copy built by hand.
    const Scenes::RunEffects templates = Scenes::RunEffects::Register(engine());
    engine::GameObject& burst = engine::Instantiate(*templates.perfectBurst);
    auto* effects = burst.GetComponent<Gameplay::PerfectJumpParticles>();
    ASSERT_NE(effects, nullptr);
    // The checks below index this list by tier, so a wrong size has to stop the test before they
    // run.
    ASSERT_EQ(effects->particles.size(),
              static_cast<std::size_t>(Gameplay::StreakLook::kStageTiers));
    ASSERT_TRUE(effects->fever);
    Gameplay::Player& player =
        engine::CreateGameObject("Character").AddComponent<Gameplay::Player>();
    Frame();

    struct Case {
        int stage;
        bool fever;
        int tier;
    };
    // Stage 5 is past the last stage effect and is held to tier 2. In fever the stage makes no
    // difference: 0 and 2 both give the fever effect.
    const Case cases[] = {{0, false, 0},
                          {1, false, 1},
                          {2, false, 2},
                          {5, false, 2},
                          {0, true, Gameplay::StreakLook::kFeverTier},
                          {2, true, Gameplay::StreakLook::kFeverTier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.fever ? " in fever" : ""));
        player.enableFeverMode = c.fever;
        effects->PlayParticles(c.stage);
        const engine::render::ParticleSystem* played =
            c.fever ? effects->fever.get()
                    : effects->particles[static_cast<std::size_t>(c.tier)].get();
        ASSERT_NE(played, nullptr);
        EXPECT_TRUE(played->gameObject().activeSelf());
        EXPECT_TRUE(played->isPlaying());
        // In fever the played effect is not in this list, so the loop then demands that all the
        // stage effects are off.
        for (const auto& other : effects->particles) {
            if (other.get() != played) {
                EXPECT_FALSE(other->gameObject().activeSelf());
            }
        }
        EXPECT_EQ(effects->fever->gameObject().activeSelf(), c.fever);
        const Gameplay::StreakLook& look = Gameplay::StreakLook::ForTier(c.tier);
        EXPECT_EQ(played->startColor.min, look.color);
        EXPECT_EQ(played->bursts.front().count, look.sparks);
        // The ring is a child found by its name, so renaming it in the scene's template breaks
        // this lookup.
        const auto* ring = played->gameObject().transform().Find("Ring");
        ASSERT_NE(ring, nullptr);
        const auto* rings = ring->gameObject().GetComponent<engine::render::ParticleSystem>();
        ASSERT_NE(rings, nullptr);
        EXPECT_TRUE(rings->isPlaying()) << "the ring plays with the sparks";
        EXPECT_FLOAT_EQ(rings->startSize.min, look.ringSize);
        // Lets a second pass at 60 frames a second before the next stage is played on the same
        // burst.
        Frames(60);
    }
}

TEST_F(RunEffectsTest, PerfectParticlesPlayTheStageHeldToTheLastEffect) {
    engine::GameObject& root = engine::CreateGameObject("PerfectEffects");
    auto& effects = root.AddComponent<Gameplay::PerfectJumpParticles>();
    // Three bare effects with no fever effect and no player, so that the choice by stage is tested
    // alone.
    for (int i = 0; i < 3; ++i) {
        auto& stage = engine::CreateGameObject("Stage" + std::to_string(i), &root)
                          .AddComponent<engine::render::ParticleSystem>();
        // Playing on awake would make the isPlaying check below pass without any help from
        // PlayParticles.
        stage.playOnAwake = false;
        stage.looping = false;
        effects.particles.emplace_back(&stage);
    }
    Frame();

    struct Case {
        int stage;
        std::size_t played;
    };
    // The stage is clamped to the list at both ends: with three effects, 7 plays index 2 and -3
    // plays index 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        effects.PlayParticles(c.stage);
        for (std::size_t i = 0; i < effects.particles.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(c.stage) + ", effect " + std::to_string(i));
            // Checks each effect in turn, so the one from the previous case must have been
            // switched off as well.
            EXPECT_EQ(effects.particles[i]->gameObject().activeSelf(), i == c.played);
        }
        EXPECT_TRUE(effects.particles[c.played]->isPlaying());
        Frame();
    }
}

TEST_F(RunEffectsTest, RewardTextShowsTheAmountAndReplaysItsEffects) {
    engine::GameObject& root = engine::CreateGameObject("Reward");
    engine::GameObject& box = engine::CreateGameObject("Content", &root);
    // Starts hidden, so the active content seen later is the work of SetCurrency.
    box.SetActive(false);
    auto& reward = root.AddComponent<CurrencyRewardText>();
    reward.content = &box;
    reward.currencyReward = &box.AddComponent<engine::ui::Text>();
    tween::TweenAnimation::Settings pop;
    pop.autoplay = false;
    pop.duration = 0.5f;
    // Neither this animation nor the sparkle below is handed to the reward text. It has to find
    // them on and under its content.
    auto& animation = box.AddComponent<tween::TweenAnimation>(pop);
    auto& sparkle =
        engine::CreateGameObject("Sparkle", &box).AddComponent<engine::render::ParticleSystem>();
    sparkle.playOnAwake = false;
    sparkle.looping = false;
    Frame();
    ASSERT_EQ(CurrencyRewardText::Instance.get(), &reward);

    // No frame runs before the checks, so the text, the animation and the particles must all start
    // within this call.
    reward.SetCurrency(25);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(reward.currencyReward->text(), "+25");
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_TRUE(sparkle.isPlaying());
}

// A level pays its reward the first time it is completed, while currency is on: that is
// when the "+N" shows, with the run controller's reward.
TEST_F(RunEffectsTest, RewardTextShowsWhenACompletedLevelPays) {
    engine::GameObject& root = engine::CreateGameObject("Reward");
    engine::GameObject& box = engine::CreateGameObject("Content", &root);
    auto& reward = root.AddComponent<CurrencyRewardText>();
    reward.content = &box;
    reward.currencyReward = &box.AddComponent<engine::ui::Text>();
    auto& run = engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
    // Differs from the argument 1 that Raise sends, so a text of +35 proves that the amount comes
    // from the run controller.
    run.levelCompleteReward = 35;
    // Stands in as the pickup for the cases that have one; what matters to the test is whether the
    // run controller holds a template at all.
    const auto coin = std::make_shared<engine::SceneTemplate>(
        "Coin", [](engine::GameObject* parent) -> engine::GameObject& {
            return engine::CreateGameObject("Coin", parent);
        });
    Frame();
    struct Case {
        const char* name;
        bool currencyEnabled;
        bool withPickups;
        bool shown;
    };
    // The first two cases each lack one of the two conditions, so neither currency being on nor a
    // pickup is enough alone. The paying case comes last, after both refusals.
    for (const Case c : {Case{"no currency cohort", false, true, false},
                         Case{"no pickups to collect", true, false, false},
                         Case{"currency on", true, true, true}}) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case may have left, so each result comes from its own event.
        box.SetActive(false);
        reward.currencyReward->SetText("");
        run.currencyEnabled = c.currencyEnabled;
        run.currencyObject = c.withPickups ? coin : std::shared_ptr<engine::SceneTemplate>{};
        Raise(Names::OnLevelCompleted);
        // A refused reward must leave both the hidden content and the empty text untouched.
        EXPECT_EQ(box.activeSelf(), c.shown);
        EXPECT_EQ(reward.currencyReward->text(), c.shown ? "+35" : "");
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
