#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/themes/ThemeBuilder.h"
#include "modules/revive/ReviveManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/publisher/PublisherSdk.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

struct Counter {
    int count = 0;
    void Hear(const void* /*sender*/, const GameEventArgs& /*args*/) { ++count; }
};

// The run controller and the character on the real tower and physics: a character that never
// jumps stands on the ground until a bar sweeps into it from the side.
class RunTowerTest : public testsupport::EngineFixture {
  protected:
    RunTowerTest() {
        publisher::PublisherSdk::Reset();
        engine::Random::InitState(7);
        engine::PhysicsWorld::Install(engine());
        engine::CreateGameObject("Revive").AddComponent<Module::Revive::ReviveManager>();

        engine::GameObject& ground = engine::CreateGameObject("Environment");
        ground.transform().SetPosition({0.0f, -0.5f, -8.7f});
        ground.AddComponent<engine::BoxCollider>().SetSize({4.0f, 2.0f, 4.0f});

        engine::GameObject& character = engine::CreateGameObject("Character");
        character.transform().SetPosition({0.0f, 1.0f, -8.7f});
        auto& capsule = character.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(1.0f);
        character.AddComponent<engine::Rigidbody>();
        player = &character.AddComponent<Player>();
        player->LoadDesignerValues("player.json");

        auto& themes = engine::CreateGameObject("Themes").AddComponent<Themes::ThemeBuilder>();
        themes.themes.push_back(Themes::ThemeBuilder::DefaultTheme(engine()));

        engine::GameObject& run = engine::CreateGameObject("Run");
        auto& chunks = run.AddComponent<Level::ChunksManager>();
        chunks.LoadDesignerValues("spawner.json");
        manager = &run.AddComponent<GameManager>();
        manager->LoadDesignerValues("run.json");
        manager->playerGO = &character;

        engine::GameObject& cam = engine::CreateGameObject("Main Camera");
        cam.transform().SetPosition({0.0f, 4.0f, -21.5f});
        cam.AddComponent<CameraFollow>().LoadDesignerValues("camera.json");
        Frame();
    }

    testsupport::ScopedDataFolder data;
    Player* player = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(RunTowerTest, ACharacterThatNeverJumpsIsHitFromTheSide) {
    Counter deaths;
    EventSubscription sub = EventSubscription::Subscribe(Framework::Events::EventNames::OnDeath,
                                                         NotifyEvent::Bind<&Counter::Hear>(deaths));
    manager->GameStart();
    for (int frame = 0; frame < 60 * 10 && deaths.count == 0; ++frame) {
        Frame();
    }
    EXPECT_EQ(deaths.count, 1);
    EXPECT_FALSE(manager->gameStarted);
    EXPECT_EQ(player->jumpCount, 0);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
