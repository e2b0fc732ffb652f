/*
 * Checks what a pickup does when the character touches it and while it waits. The touch is made by
 * calling the trigger handler directly with a chosen collider, so no physics contact is needed; it
 * counts only once the manager's run has started, and its traces are the player's count, an event,
 * a sound, a detached effect and a raised text. The remaining tests run frames: they add up the
 * coin's turning and the glint's flares, and place a bar above or below the character to see when
 * the pickup on it sleeps and what wakes it.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

class CurrencyObjectTest : public testsupport::EngineFixture {
  protected:
    CurrencyObjectTest() {
        // Audio is reached through static calls, so it is reset here and again in the destructor;
        // the count of one sound below relies on a fresh start.
        audio::Audio::Reset();
        engine::GameObject& character = engine::CreateGameObject("Character");
        characterCollider = &character.AddComponent<engine::SphereCollider>();
        player = &character.AddComponent<Player>();
        manager = &engine::CreateGameObject("Run").AddComponent<GameManager>();
        engine::GameObject& coin = engine::CreateGameObject("Coin");
        coin.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
        pickup = &coin.AddComponent<CurrencyObject>();
        other = &engine::CreateGameObject("Other").AddComponent<engine::SphereCollider>();
        Frame();
    }
    ~CurrencyObjectTest() override { audio::Audio::Reset(); }

    // Members are built before the constructor's body runs, so the folder is in place when the
    // manager is created there.
    testsupport::ScopedDataFolder data;
    engine::SphereCollider* characterCollider = nullptr;
    engine::SphereCollider* other = nullptr;
    Player* player = nullptr;
    GameManager* manager = nullptr;
    CurrencyObject* pickup = nullptr;
};

TEST_F(CurrencyObjectTest, TakenOnceByTheCharacterDuringARun) {
    testsupport::EventCounter pickups(Framework::Events::EventNames::OnCurrencyPickup);
    // The raw pointer would dangle once the pickup is gone; the reference turns false instead and
    // can still be asked.
    engine::Ref<CurrencyObject> coin = pickup;

    pickup->OnTriggerEnter(*characterCollider);
    EXPECT_EQ(pickups.count(), 0) << "no run is going on";

    manager->gameStarted = true;
    pickup->OnTriggerEnter(*other);
    EXPECT_EQ(pickups.count(), 0) << "only the character takes it";

    pickup->OnTriggerEnter(*characterCollider);
    // No frame runs between the two touches, so the pickup still exists at the second one and has
    // to refuse it by itself.
    pickup->OnTriggerEnter(*characterCollider);
    EXPECT_EQ(pickups.count(), 1);
    EXPECT_EQ(player->currencyCount, 1);
    ASSERT_NE(audio::Audio::Recording(), nullptr);
    EXPECT_EQ(audio::Audio::Recording()->CountOf("CurrencyPickup"), 1U);
    Frame();
    EXPECT_FALSE(coin) << "the pickup removes itself";
}

// The effect was destroyed with the pickup before: now it outlives it, plays where the
// pickup was, and goes once its last particle has.
TEST_F(CurrencyObjectTest, TakingPlaysTheEffectWhereThePickupWasAndRemovesItAfterItsDuration) {
    engine::GameObject& look = engine::CreateGameObject("Look", &pickup->gameObject());
    engine::GameObject& burstObject = engine::CreateGameObject("Burst", &look);
    auto& burst = burstObject.AddComponent<engine::render::ParticleSystem>();
    burst.playOnAwake = false;
    burst.looping = false;
    burst.duration = 0.1f;
    // The particles live longer than the 0.1 s of emission, so an effect removed at the end of its
    // duration would cut them off.
    burst.startLifetime = 0.4f;
    burst.bursts = {{0.0f, 5}};
    // Inactive and not set to play by itself, the burst shows only if the pickup switches it on.
    // Two levels down, it would go with the pickup if it stayed attached.
    burstObject.SetActive(false);
    pickup->ps = &burst;
    pickup->transform().SetPosition({1.0f, 4.0f, 8.7f});
    engine::Ref<engine::render::ParticleSystem> effect = &burst;

    manager->gameStarted = true;
    pickup->OnTriggerEnter(*characterCollider);
    Frame();
    ASSERT_TRUE(effect) << "the effect outlives the pickup";
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_TRUE(effect->gameObject().activeInHierarchy());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_GT(effect->particleCount(), 0);
    EXPECT_FLOAT_EQ(effect->transform().position().y, 4.0f);

    // The total duration is read before the frames run, as the effect is gone afterwards.
    Frames(static_cast<int>(effect->totalDuration() * 60.0f) + 2);
    EXPECT_FALSE(effect) << "removed once its last particle is gone";
}

TEST_F(CurrencyObjectTest, TakingRaisesAPlusOneBesideThePickup) {
    auto text = engine().RegisterTemplate(
        "TestPickupText", [](engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& root = engine::CreateGameObject("PickupText", parent);
            engine::CreateGameObject("Text", &root).AddComponent<WorldLabel>();
            return root;
        });
    engine::GameObject& canvas = engine::CreateGameObject("Canvas");
    WorldLabel::layer = &canvas.AddComponent<engine::ui::Canvas>();
    pickup->pickupText = text;

    manager->gameStarted = true;
    pickup->OnTriggerEnter(*characterCollider);
    const engine::GameObject* raised = engine().Find("PickupText");
    ASSERT_NE(raised, nullptr);
    const auto* shown = raised->GetComponentInChildren<WorldLabel>();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->label(), nullptr);
    EXPECT_EQ(shown->label()->text(), "+1");
    // The layer is static, so left set it would carry this test's canvas over into the next one.
    WorldLabel::layer.Reset();
}

// A shown pickup reads as alive: its coin keeps turning the whole way round at its pace and
// its glint flares once a period.
TEST_F(CurrencyObjectTest, AShownPickupTurnsItsCoinRoundAndFlaresOnceAPeriod) {
    engine::GameObject& coin = engine::CreateGameObject("Disc", &pickup->gameObject());
    engine::GameObject& glint = engine::CreateGameObject("Glint", &pickup->gameObject());
    auto& star = glint.AddComponent<engine::render::SpriteRenderer>();
    pickup->coin = &coin;
    pickup->glint = &glint;
    pickup->spinSpeed = 90.0f;
    pickup->glintPeriod = 1.0f;
    pickup->glintLength = 0.25f;
    manager->gameStarted = true;
    player->canUpdate = true;
    // One unit below the character, which stands at 0, since a pickup above it is hidden.
    pickup->transform().SetPosition({0.0f, -1.0f, 0.0f});

    const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
    float turned = 0.0f;
    glm::vec3 facing = coin.transform().localRotation() * ahead;
    int flares = 0;
    bool lit = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frame();
        const glm::vec3 now = coin.transform().localRotation() * ahead;
        // The angle is added up frame by frame, about 1.5 degrees each, because a whole turn ends
        // where it began and a single comparison would give 0. The clamp keeps rounding from
        // pushing the product above 1, where acos gives NaN.
        turned += glm::degrees(std::acos(std::clamp(glm::dot(facing, now), -1.0f, 1.0f)));
        facing = now;
        const bool bright = star.color.a > 0.5f;
        // A flare is counted when the glint rises above half opacity, so the several bright frames
        // of one flare count once.
        flares += bright && !lit ? 1 : 0;
        lit = bright;
    }
    EXPECT_NEAR(turned, 4.0f * 90.0f, 10.0f) << "a whole turn in four seconds";
    EXPECT_EQ(flares, 4);
}

// A tall tower carries hundreds of pickups; only those the character can come near may take
// a place in the frame.
class PickupSleepTest : public CurrencyObjectTest {
  protected:
    PickupSleepTest() {
        engine::GameObject& barObject = engine::CreateGameObject("Bar");
        bar = &barObject.AddComponent<Level::Platform>();
        engine::GameObject& coin = engine::CreateGameObject("BarCoin", &barObject);
        onBar = &coin.AddComponent<CurrencyObject>();
        engine::CreateGameObject("Look", &coin);
        // The link ties the pickup to the bar that wakes it; the coin is also the bar's child and
        // so moves with it.
        bar->pickup = &coin;
        manager->gameStarted = true;
        player->canUpdate = true;
    }

    void PlaceBar(float y) { bar->transform().SetPosition({0.0f, y, 0.0f}); }

    Level::Platform* bar = nullptr;
    CurrencyObject* onBar = nullptr;
};

struct SleepCase {
    const char* name;
    float height;  // of the bar, the character standing at 0
    bool barSleeps;
    bool pickupSleeps;
};

TEST_F(PickupSleepTest, AHiddenPickupSleepsWithItsBarAndOneLeftFarBelowSleepsForGood) {
    const SleepCase cases[] = {
        {"above, bar asleep", 20.0f, true, true},
        {"above, bar awake", 20.0f, false, false},
        {"in reach, bar asleep", -1.0f, true, false},
        {"far below, bar awake", -(CurrencyObject::kLeftBehind + 2.0f), false, true},
    };
    for (const SleepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one pickup, so sleep from one row must not be carried into the next.
        onBar->SetSleeping(false);
        bar->SetSleeping(c.barSleeps);
        PlaceBar(c.height);
        Frames(2);
        EXPECT_EQ(onBar->sleeping(), c.pickupSleeps);
        // The last row expects a pickup that is visible and asleep at once: the expected
        // visibility follows the height alone, while sleep depends on the bar as well.
        EXPECT_EQ(onBar->visible, c.height < 0.0f);
    }
}

TEST_F(PickupSleepTest, TheBarWakesItsHiddenPickupButNotOneLeftBehind) {
    PlaceBar(20.0f);
    bar->SetSleeping(true);
    Frames(2);
    ASSERT_TRUE(onBar->sleeping());
    // Waking the bar has to wake the pickup within this call, as no frame runs before the check.
    bar->Wake();
    EXPECT_FALSE(onBar->sleeping());

    PlaceBar(-(CurrencyObject::kLeftBehind + 2.0f));
    Frames(2);
    ASSERT_TRUE(onBar->sleeping());
    bar->SetSleeping(true);
    bar->Wake();
    EXPECT_TRUE(onBar->sleeping()) << "the character never comes back down to it";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
