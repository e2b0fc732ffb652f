#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "game/level/BarGeometry.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/RigidbodyConstraints.h"
#include "tests/game/level/TowerFixture.h"

namespace {

using Kestrow::Pelloran::Level::BarGeometry;
using Kestrow::Pelloran::Level::Platform;

// Records the swing angle of the first bar that touches the character.
class ContactProbe : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (hitYaw) {
            return;
        }
        if (const Platform* platform = collision.gameObject->GetComponent<Platform>()) {
            hitYaw = platform->CurrentYaw();
            normal = collision.normal;
        }
    }
    std::optional<float> hitYaw;
    glm::vec3 normal{0.0f};
};

// The character as the player will be: a ball of radius 0.5 (a capsule 1 tall) held still,
// at the spot where it stands 8.7 from the tower's axis.
class BarGeometryTest : public leveltest::TowerFixture {
  protected:
    static constexpr float kRadius = 0.5f;
    static constexpr float kBarLevel = 1.0f;  // the swinging bar's centre height

    BarGeometryTest() { engine::PhysicsWorld::Install(engine()); }

    ContactProbe& PlaceCharacter(float centreY) {
        engine::GameObject& character = engine().CreateGameObject("Character");
        character.transform().SetPosition({0.0f, centreY, -BarGeometry::kCharacterDistance});
        auto& capsule = character.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(kRadius);
        capsule.SetHeight(2.0f * kRadius);
        auto& body = character.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        return character.AddComponent<ContactProbe>();
    }

    Platform& SwingingBar(float direction, float speed = 90.0f) {
        // Levels count from the tower's container, which stands on the ground.
        spawner->currentPlatformY = kBarLevel - spawner->chunksContainer->position().y;
        return MakePlatform(Timing(speed, direction, 0.0f));
    }

    // How far short of rest a bar is, in degrees, whichever side it comes from.
    static float OffRest(float yaw) { return std::abs(Platform::kRestAngle - yaw); }
};

TEST_F(BarGeometryTest, ABarHitsAStandingCharacterFromTheSideJustBeforeItRests) {
    for (const float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        ContactProbe& probe = PlaceCharacter(kBarLevel);
        Platform& bar = SwingingBar(direction);
        Steps(40);
        ASSERT_TRUE(probe.hitYaw.has_value());
        // The edge meets the body at asin(1.5 / 8.7) = 9.9 degrees short of rest.
        EXPECT_GT(OffRest(*probe.hitYaw), 7.0f);
        EXPECT_LT(OffRest(*probe.hitYaw), 12.0f);
        EXPECT_LT(std::abs(probe.normal.y), 0.5f) << "a push from the side";
        engine::Destroy(probe.gameObject());
        engine::Destroy(bar.gameObject());
        Steps(2);
    }
}

TEST_F(BarGeometryTest, ABarPassesBeneathACharacterAtTheTopOfItsJump) {
    // Feet 0.2 above the new bar's top: lower than the jump's 1.3 peak, so it holds for a
    // stretch of the jump.
    ContactProbe& probe =
        PlaceCharacter(kBarLevel + BarGeometry::kThickness / 2.0f + kRadius + 0.2f);
    Platform& bar = SwingingBar(1.0f);
    Steps(40);
    EXPECT_TRUE(bar.IsDestinationReached());
    EXPECT_FALSE(probe.hitYaw.has_value());
}

TEST_F(BarGeometryTest, ALandingShortlyBeforeTheEndStopsTheBarALittleOff180) {
    // Coming down: the feet a hair inside the bar's top face.
    ContactProbe& probe =
        PlaceCharacter(kBarLevel + BarGeometry::kThickness / 2.0f + kRadius - 0.01f);
    // A slow bar, so the landing does not fall in the swing's last frame (which still rests).
    Platform& bar = SwingingBar(-1.0f, 30.0f);
    for (int step = 0; step < 120 && !probe.hitYaw; ++step) {
        Steps(1);
    }
    ASSERT_TRUE(probe.hitYaw.has_value());
    EXPECT_GT(OffRest(*probe.hitYaw), 0.5f);
    EXPECT_LT(OffRest(*probe.hitYaw), 9.0f);
    bar.onPlayerJumped(true);
    Steps(10);
    EXPECT_GT(OffRest(bar.CurrentYaw()), 0.5f);
    EXPECT_LT(OffRest(bar.CurrentYaw()), 9.0f);
    EXPECT_GT(probe.normal.y, 0.5f) << "the bar comes up from beneath";
}

}  // namespace
