/*
 * Checks the box that GameManager::CharacterBounds reports for the character, first with only a
 * collider and then with a drawn model of two nested meshes. The call is static and needs only the
 * scene, so no GameManager is created. A frame is stepped after each change to the scene before
 * the box is read.
 */
#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using CharacterBoundsTest = testsupport::EngineFixture;

TEST_F(CharacterBoundsTest, TheCameraFramesTheModelAsDrawnOrElseTheCollider) {
    engine::GameObject& character = engine::CreateGameObject("Character");
    character.transform().SetPosition({0.0f, 5.0f, -8.7f});
    character.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    character.AddComponent<Player>();
    Frame();
    const engine::Bounds bare = GameManager::CharacterBounds();
    // The collider's height is twice its radius, 2 * 0.5 = 1.
    EXPECT_NEAR(bare.size().y, 1.0f, 1e-4f) << "without a model: the collider";

    // A model with a tall hat: the pull-out must keep the hat in view.
    engine::GameObject& body = engine::CreateGameObject("Body", &character);
    body.AddComponent<engine::render::MeshRenderer>().SetMesh(
        engine::render::MeshBuilder::Sphere(0.5f, 12, 6));
    engine::GameObject& hat = engine::CreateGameObject("Hat", &body);
    hat.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    hat.AddComponent<engine::render::MeshRenderer>().SetMesh(
        engine::render::MeshBuilder::Box({0.3f, 0.6f, 0.3f}));
    Frame();
    const engine::Bounds drawn = GameManager::CharacterBounds();
    // The ball's lowest point is 5 - 0.5 = 4.5. The hat's centre is at 5.9 and half its height is
    // 0.3, so the top is 6.2, where the collider would end at 5.5.
    EXPECT_NEAR(drawn.min().y, 4.5f, 1e-3f);
    EXPECT_NEAR(drawn.max().y, 5.0f + 0.9f + 0.3f, 1e-3f);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
