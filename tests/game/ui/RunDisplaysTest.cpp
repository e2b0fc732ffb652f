#include <memory>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PerfectJumpParticles.h"
#include "game/gameplay/Player.h"
#include "game/ui/CurrencyRewardText.h"
#include "game/ui/PerfectJumpCounterUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

namespace Names = Framework::Events::EventNames;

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
        tween::TweenAnimation::Settings entrance;
        entrance.type = tween::TweenAnimationType::LocalMove;
        entrance.useFrom = true;
        entrance.from = glm::vec4(300.0f, 0.0f, 0.0f, 0.0f);
        entrance.to = glm::vec4(0.0f);
        entrance.duration = kEntranceSeconds;
        entrance.autoplay = false;
        counter->moveAnim = &box.AddComponent<tween::TweenAnimation>(entrance);
        tween::TweenAnimation::Settings bump;
        bump.type = tween::TweenAnimationType::Scale;
        bump.useFrom = true;
        bump.from = glm::vec4(1.3f, 1.3f, 1.3f, 0.0f);
        bump.to = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        bump.duration = 0.2f;
        bump.autoplay = false;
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
    EXPECT_EQ(counter->text->text(), "1");
    EXPECT_TRUE(counter->moveAnim->isPlaying());
    Frames(30);
    EXPECT_FALSE(counter->moveAnim->isPlaying());

    counter->Show(2);
    EXPECT_EQ(counter->text->text(), "2");
    EXPECT_TRUE(counter->anim->isPlaying()) << "a visible counter bumps";
    EXPECT_FALSE(counter->moveAnim->isPlaying()) << "and does not slide in again";
}

TEST_F(PerfectJumpCounterTest, HidesAfterTheLeaveAndANewStreakCallsTheLeaveOff) {
    counter->Show(3);
    Frames(30);
    counter->Hide();
    Frames(5);
    EXPECT_TRUE(content->activeSelf()) << "still sliding out";
    Frames(30);
    EXPECT_FALSE(content->activeSelf());

    counter->Show(1);
    Frames(30);
    counter->Hide();
    Frames(3);
    counter->Show(1);
    Frames(60);
    EXPECT_TRUE(content->activeSelf()) << "the new streak's counter stays on screen";
    EXPECT_EQ(counter->text->text(), "1");
}

TEST_F(PerfectJumpCounterTest, IsNotShownInPresetLevels) {
    auto& manager = engine::CreateGameObject("Run").AddComponent<Gameplay::GameManager>();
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
    struct Step {
        const char* what;
        int streakTotal;  // landings of the player's streak, its first included
        bool perfectLanding;
        const char* event;  // raised after the step, or none
        bool shown;
        const char* count;
    };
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
        player.PerfectJumpTotal = s.streakTotal;
        if (s.perfectLanding) {
            Raise(Names::OnPerfectJump);
        }
        if (s.event != nullptr) {
            Raise(s.event);
        }
        Frames(30);
        EXPECT_EQ(content->activeSelf(), s.shown);
        EXPECT_EQ(counter->text->text(), s.count);
    }
}

using RunEffectsTest = testsupport::EngineFixture;

TEST_F(RunEffectsTest, PerfectParticlesPlayTheStageHeldToTheLastEffect) {
    engine::GameObject& root = engine::CreateGameObject("PerfectEffects");
    auto& effects = root.AddComponent<Gameplay::PerfectJumpParticles>();
    for (int i = 0; i < 3; ++i) {
        auto& stage = engine::CreateGameObject("Stage" + std::to_string(i), &root)
                          .AddComponent<engine::render::ParticleSystem>();
        stage.playOnAwake = false;
        stage.looping = false;
        effects.particles.emplace_back(&stage);
    }
    Frame();

    struct Case {
        int stage;
        std::size_t played;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        effects.PlayParticles(c.stage);
        for (std::size_t i = 0; i < effects.particles.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(c.stage) + ", effect " + std::to_string(i));
            EXPECT_EQ(effects.particles[i]->gameObject().activeSelf(), i == c.played);
        }
        EXPECT_TRUE(effects.particles[c.played]->isPlaying());
        Frame();
    }
}

TEST_F(RunEffectsTest, RewardTextShowsTheAmountAndReplaysItsEffects) {
    engine::GameObject& root = engine::CreateGameObject("Reward");
    engine::GameObject& box = engine::CreateGameObject("Content", &root);
    box.SetActive(false);
    auto& reward = root.AddComponent<CurrencyRewardText>();
    reward.content = &box;
    reward.currencyReward = &box.AddComponent<engine::ui::Text>();
    tween::TweenAnimation::Settings pop;
    pop.autoplay = false;
    pop.duration = 0.5f;
    auto& animation = box.AddComponent<tween::TweenAnimation>(pop);
    auto& sparkle =
        engine::CreateGameObject("Sparkle", &box).AddComponent<engine::render::ParticleSystem>();
    sparkle.playOnAwake = false;
    sparkle.looping = false;
    Frame();
    ASSERT_EQ(CurrencyRewardText::Instance.get(), &reward);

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
    run.levelCompleteReward = 35;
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
    for (const Case c : {Case{"no currency cohort", false, true, false},
                         Case{"no pickups to collect", true, false, false},
                         Case{"currency on", true, true, true}}) {
        SCOPED_TRACE(c.name);
        box.SetActive(false);
        reward.currencyReward->SetText("");
        run.currencyEnabled = c.currencyEnabled;
        run.currencyObject = c.withPickups ? coin : std::shared_ptr<engine::SceneTemplate>{};
        Raise(Names::OnLevelCompleted);
        EXPECT_EQ(box.activeSelf(), c.shown);
        EXPECT_EQ(reward.currencyReward->text(), c.shown ? "+35" : "");
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
