/*
 * Checks when a coin can be taken, by calling CurrencyObject::OnTriggerEnter directly instead of
 * moving bodies through physics. The fixture builds a character, a run manager, a coin and an
 * unrelated collider, and the test turns on one condition after another: no run, wrong collider,
 * then the real pickup. The outcome is read from the event count, the player's currencyCount and
 * the recorded sounds.
 */
#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

class CurrencyObjectTest : public testsupport::EngineFixture {
  protected:
    CurrencyObjectTest() {
        // Audio state is global; clearing it here and in the destructor keeps sounds of other
        // tests out of the count.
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

    testsupport::ScopedDataFolder data;
    engine::SphereCollider* characterCollider = nullptr;
    engine::SphereCollider* other = nullptr;
    Player* player = nullptr;
    GameManager* manager = nullptr;
    CurrencyObject* pickup = nullptr;
};

TEST_F(CurrencyObjectTest, TakenOnceByTheCharacterDuringARun) {
    testsupport::EventCounter pickups(Framework::Events::EventNames::OnCurrencyPickup);
    // A checked reference, because the raw pickup pointer must not be used once the coin is gone.
    engine::Ref<CurrencyObject> coin = pickup;

    pickup->OnTriggerEnter(*characterCollider);
    EXPECT_EQ(pickups.count(), 0) << "no run is going on";

    manager->gameStarted = true;
    pickup->OnTriggerEnter(*other);
    EXPECT_EQ(pickups.count(), 0) << "only the character takes it";

    pickup->OnTriggerEnter(*characterCollider);
    // The second touch comes in the same frame, while the coin still exists, so the coin itself
    // has to refuse it.
    pickup->OnTriggerEnter(*characterCollider);
    EXPECT_EQ(pickups.count(), 1);
    EXPECT_EQ(player->currencyCount, 1);
    ASSERT_NE(audio::Audio::Recording(), nullptr);
    EXPECT_EQ(audio::Audio::Recording()->CountOf("CurrencyPickup"), 1U);
    // Removal takes effect with the frame, not inside OnTriggerEnter.
    Frame();
    EXPECT_FALSE(coin) << "the pickup removes itself";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
