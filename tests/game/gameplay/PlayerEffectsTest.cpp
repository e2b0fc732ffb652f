/*
 * Checks what a landing shows and makes felt: a burst, a bonus text, the streak counter and a
 * vibration. The fixture builds a small scene with a manager, a counter and a player whose effects
 * come from scene templates. The tests then hand bars to HandlePerfectJump or onCollisionSuccess
 * and read the pools, the counter and the recorded haptics. The pools and the label layer are
 * static members, shared between tests, so the fixture sets up the text pool and the layer afresh
 * each time.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/EffectPool.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PerfectJumpParticles.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/WorldLabel.h"
#include "game/haptics/VibrationManager.h"
#include "game/level/Platform.h"
#include "game/ui/PerfectJumpCounterUI.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

constexpr float kStandY = 2.0f;
constexpr float kCharacterZ = -8.7f;

// A player with what a run shows around it: the pooled burst with one effect per stage, the
// pooled "+N" text, the streak counter and the vibration switch (platform haptics in use).
class PlayerEffectsTest : public testsupport::EngineFixture {
  protected:
    PlayerEffectsTest() {
        audio::Audio::Reset();
        haptics::Haptics::Reset();
        // Drops the copies an earlier test may have left in the static pool.
        Player::bonusTextPool = {};
        // The canvas belongs to this test's scene, so the static pointer has to be set again for
        // each test.
        WorldLabel::layer = &engine::CreateGameObject("HUD").AddComponent<engine::ui::Canvas>();
        auto& vibration =
            engine::CreateGameObject("Vibration").AddComponent<Haptics::VibrationManager>();
        vibration.useAndroidVibrationForTesting = true;
        manager = &engine::CreateGameObject("Run").AddComponent<GameManager>();

        engine::GameObject& counterRoot = engine::CreateGameObject("Counter");
        counterContent = &engine::CreateGameObject("Content", &counterRoot);
        // Starts hidden, so a test that finds it active knows a landing switched it on.
        counterContent->SetActive(false);
        auto& counter = counterRoot.AddComponent<UI::PerfectJumpCounterUI>();
        counter.content = counterContent;
        counter.text = &counterContent->AddComponent<engine::ui::Text>();

        engine::GameObject& character = engine::CreateGameObject("Character");
        character.transform().SetPosition({0.0f, kStandY, kCharacterZ});
        player = &character.AddComponent<Player>();
        const auto burst = std::make_shared<const engine::SceneTemplate>(
            "Burst", [](engine::GameObject* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Burst", parent);
                auto& stages = root.AddComponent<PerfectJumpParticles>();
                // Two effects, to match the two stages given to the player below.
                for (int i = 0; i < 2; ++i) {
                    auto& effect = engine::CreateGameObject("Stage", &root)
                                       .AddComponent<engine::render::ParticleSystem>();
                    // With this off, an effect does not start by itself when the burst is created
                    // or switched on.
                    effect.playOnAwake = false;
                    effect.looping = false;
                    stages.particles.emplace_back(&effect);
                }
                return root;
            });
        // Both stages share one template, and the second number of each is the bonus it pays: +1,
        // then +3.
        player->PerfectJumpSequences = {{3, 1, {}, burst}, {5, 3, {}, burst}};
        player->PerfectJumpBonusText = std::make_shared<const engine::SceneTemplate>(
            "Bonus", [](engine::GameObject* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Bonus", parent);
                root.AddComponent<WorldLabel>();
                return root;
            });
        // The templates have to be assigned before this frame and StartGame, because the tests
        // expect both pools to be filled once the fixture is done.
        Frame();
        manager->gameStarted = true;
        player->StartGame();
        // Set after StartGame, since a run start copies the manager's precision over the player's
        // own value.
        player->perfectLenience = 0.025f;
    }
    ~PlayerEffectsTest() override {
        audio::Audio::Reset();
        haptics::Haptics::Reset();
    }

    Level::Platform& MakePlatform(float y, float angle) {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, y, 0.0f});
        bar.transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
        return bar.AddComponent<Level::Platform>();
    }

    // Gives an empty string when the copy, its label or the label's text object is missing, so a
    // test fails on the comparison rather than on a null pointer. The index itself is not checked
    // and must lie within the pool.
    std::string BonusText(std::size_t copy) const {
        const engine::GameObject* text = Player::bonusTextPool.copies[copy].get();
        const WorldLabel* label = text != nullptr ? text->GetComponent<WorldLabel>() : nullptr;
        return label != nullptr && label->label() != nullptr ? label->label()->text() : "";
    }

    // A running total, so tests compare the values before and after a landing. It needs the
    // recording backend to be in place.
    std::uint64_t Vibrations() const { return haptics::Haptics::Recording()->TotalRequests(); }

    GameManager* manager = nullptr;
    Player* player = nullptr;
    engine::GameObject* counterContent = nullptr;
};

TEST_F(PlayerEffectsTest, PooledEffectsAreMadeOnceOutOfViewAndSurviveTheScene) {
    ASSERT_TRUE(Player::poolInstance);
    EXPECT_EQ(Player::poolInstance->transform().position(), EffectPool::kParked);
    for (const engine::Ref<engine::GameObject>& copy : Player::bonusTextPool.copies) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transform().position(), EffectPool::kParked);
    }
    const engine::GameObject* burst = Player::poolInstance.get();
    for (int landing = 0; landing < 6; ++landing) {
        player->HandlePerfectJump(MakePlatform(static_cast<float>(landing), 180.0f));
    }
    EXPECT_EQ(Player::poolInstance.get(), burst) << "one burst, moved rather than remade";
    // A root has no parent, so the burst does not go away with the character or another scene
    // object.
    EXPECT_TRUE(std::any_of(engine().roots().begin(), engine().roots().end(),
                            [&](const auto& root) { return root.get() == burst; }));
}

TEST_F(PlayerEffectsTest, APerfectLandingShowsItsBurstWhereTheBarIsAndItsBonusOverTheCharacter) {
    player->HandlePerfectJump(MakePlatform(1.0f, 180.0f));
    EXPECT_FALSE(counterContent->activeSelf()) << "the first landing only starts a streak";

    player->HandlePerfectJump(MakePlatform(2.0f, 180.0f));
    EXPECT_TRUE(counterContent->activeSelf());
    // The height comes from the bar, 2 + 0.5, but the depth comes from the character, -8.7 - 0.65
    // = -9.35, as the bar itself lies at z 0.
    const glm::vec3 expected{0.0f, 2.0f + 0.5f, kCharacterZ - 0.65f};
    EXPECT_EQ(Player::poolInstance->transform().position(), expected);
    EXPECT_TRUE(Player::poolInstance->activeSelf());
    EXPECT_EQ(BonusText(0), "+1") << "the first copy shows the first bonus";
    const glm::vec3 bonus = Player::bonusTextPool.copies[0]->transform().position();
    EXPECT_EQ(glm::vec2(bonus.x, bonus.z), glm::vec2(expected.x, expected.z))
        << "in front of the character, like the burst";
    EXPECT_GT(bonus.y, kStandY) << "but over the character rather than on its face";

    // The third landing is the second to earn a bonus, so its text is in copy 1 while copy 0 still
    // holds the first.
    player->HandlePerfectJump(MakePlatform(3.0f, 180.0f));
    EXPECT_EQ(BonusText(1), "+1") << "and the copies take turns";

    // Three seconds at 60 frames per second, plus five frames of margin, counted from the last
    // landing.
    Frames(60 * 3 + 5);
    EXPECT_FALSE(Player::poolInstance->activeSelf()) << "put away three seconds later";
    EXPECT_FALSE(Player::bonusTextPool.copies[0]->activeSelf());
}

TEST_F(PlayerEffectsTest, ABrokenStreakOrADeathHidesTheCounter) {
    for (float y = 1.0f; y <= 3.0f; y += 1.0f) {
        player->HandlePerfectJump(MakePlatform(y, 180.0f));
    }
    ASSERT_TRUE(counterContent->activeSelf());
    // 30 degrees off the streak's angle, far outside the lenience of 0.025.
    player->HandlePerfectJump(MakePlatform(4.0f, 150.0f));
    // Gives the counter a second to go, so the test does not demand that it vanish on the landing
    // itself.
    Frames(60);
    EXPECT_FALSE(counterContent->activeSelf());
}

TEST_F(PlayerEffectsTest, LandingsVibrateDuringARunOnly) {
    manager->stopOnCollision = true;
    struct Case {
        bool running;
        std::uint64_t vibrations;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.running ? "in a run" : "between runs");
        manager->gameStarted = c.running;
        // The total carries over from the first case, so only the difference belongs to this
        // landing.
        const std::uint64_t before = Vibrations();
        player->onCollisionSuccess(nullptr, &MakePlatform(1.0f, 180.0f));
        EXPECT_EQ(Vibrations() - before, c.vibrations);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
