#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/BlobShadow.h"
#include "game/gameplay/ContactShadows.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "tests/game/level/TowerFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Level::BarGeometry;

constexpr float kGroundTop = 0.5f;
constexpr float kCharacterZ = -BarGeometry::kCharacterDistance;

// A tower built as the spawner builds one, bar after bar up the levels, and held still: a
// stack of bars each one level up lying towards the character (yaw 180), and a character
// with a round body standing on the top one. The effects find the bars near the character
// by their levels, as they do in play.
class ShadowsTest : public leveltest::TowerFixture {
  protected:
    ShadowsTest() {
        spawner->InitValues();
        for (int level = 1; level <= 4; ++level) {
            AddBar(static_cast<float>(level), 180.0f);
        }
        character = &engine::CreateGameObject("Character");
        auto& body = character->AddComponent<engine::CapsuleCollider>();
        body.SetRadius(0.5f);
        body.SetHeight(1.0f);
        player = &character->AddComponent<Player>();
        StandOnLevel(4.0f);
    }

    // The next bar of the tower, at world height `y` (a level no lower than the last one's),
    // turned to `yaw` and kept there.
    engine::GameObject& AddBar(float y, float yaw) {
        spawner->currentPlatformY = y - BarGeometry::kLevelHeight;
        spawner->AddPlatform();
        engine::GameObject& bar = *spawner->currentPlatforms.back();
        bar.GetComponent<Level::Platform>()->SetFrozen(true);
        bar.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        EXPECT_FLOAT_EQ(bar.transform().position().y, y) << "the container stands a level up";
        return bar;
    }

    // The feet on the top of the bar at `level`, plus `above` metres.
    void StandOnLevel(float level, float above = 0.0f) {
        const float feet = level + BarGeometry::kThickness * 0.5f + above;
        character->transform().SetPosition({0.0f, feet + 0.5f, kCharacterZ});
    }

    engine::GameObject* character = nullptr;
    Player* player = nullptr;
};

TEST_F(ShadowsTest, TheSurfaceBelowIsTheHighestBarTopUnderThePointOrTheGround) {
    const auto& bars = spawner->currentPlatforms;
    struct Case {
        const char* what;
        glm::vec3 point;
        float surface;
    };
    const Case cases[] = {
        {"standing on the top bar", {0.0f, 4.5f, kCharacterZ}, 4.5f},
        {"sunk a hair into it", {0.0f, 4.47f, kCharacterZ}, 4.5f},
        {"in the air over it", {0.0f, 5.8f, kCharacterZ}, 4.5f},
        {"between two bars' tops", {0.0f, 3.9f, kCharacterZ}, 3.5f},
        {"beside the stack", {BarGeometry::kWidth, 5.0f, kCharacterZ}, kGroundTop},
        {"past the bars' ends", {0.0f, 5.0f, -BarGeometry::kLength - 0.5f}, kGroundTop},
        {"below every bar", {0.0f, 0.2f, kCharacterZ}, kGroundTop},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BlobShadow::SurfaceBelow(c.point, kGroundTop, bars), c.surface) << c.what;
    }
    // A bar swinging in at the character's level, already under the point as it jumps.
    AddBar(5.0f, 176.0f);
    EXPECT_FLOAT_EQ(BlobShadow::SurfaceBelow({0.0f, 5.6f, kCharacterZ}, kGroundTop, bars), 5.5f);
    EXPECT_FLOAT_EQ(BlobShadow::SurfaceBelow({0.0f, 4.5f, kCharacterZ}, kGroundTop, bars), 4.5f)
        << "a bar over the feet is no surface";
    // The same bar still far round its swing is not under the character.
    bars.back()->transform().SetEulerAngles({0.0f, 100.0f, 0.0f});
    EXPECT_FLOAT_EQ(BlobShadow::SurfaceBelow({0.0f, 5.6f, kCharacterZ}, kGroundTop, bars), 4.5f);
    bars.back()->SetActive(false);
    EXPECT_FLOAT_EQ(BlobShadow::SurfaceBelow({0.0f, 5.6f, kCharacterZ}, kGroundTop, bars), 4.5f)
        << "a bar put away is no surface";
}

TEST_F(ShadowsTest, TheBlobLiesOnTheSurfaceBelowAndShrinksAndPalesWithTheJump) {
    auto& shadow = character->AddComponent<BlobShadow>();
    shadow.groundTop = kGroundTop;
    Frame();
    ASSERT_NE(shadow.sprite(), nullptr);
    const engine::GameObject& blob = shadow.sprite()->gameObject();
    EXPECT_FLOAT_EQ(shadow.surfaceY(), 4.5f);
    EXPECT_FLOAT_EQ(shadow.strength(), 1.0f);
    EXPECT_NEAR(blob.transform().position().y, 4.5f, 0.05f) << "on the top of the stack";
    EXPECT_NEAR(blob.transform().position().z, kCharacterZ, 1e-4f);
    EXPECT_FLOAT_EQ(shadow.sprite()->size.x, shadow.size);

    float lastSize = shadow.sprite()->size.x;
    float lastAlpha = shadow.sprite()->color.a;
    for (const float above : {0.4f, 0.9f, 1.3f}) {
        StandOnLevel(4.0f, above);
        Frame();
        EXPECT_FLOAT_EQ(shadow.surfaceY(), 4.5f) << "it stays on the bar below the jump";
        EXPECT_LT(shadow.sprite()->size.x, lastSize) << above;
        EXPECT_LT(shadow.sprite()->color.a, lastAlpha) << above;
        lastSize = shadow.sprite()->size.x;
        lastAlpha = shadow.sprite()->color.a;
    }

    // Off the side of the tower (a tumble): the ground is below, far beneath; nothing shows.
    character->transform().SetPosition({3.0f, 6.0f, kCharacterZ});
    Frame();
    EXPECT_FLOAT_EQ(shadow.surfaceY(), kGroundTop);
    EXPECT_FALSE(blob.activeSelf()) << "too high above the ground to cast a blob";

    // Down on the ground beside the tower.
    character->transform().SetPosition({3.0f, kGroundTop + 0.5f, kCharacterZ});
    Frame();
    EXPECT_TRUE(blob.activeSelf());
    EXPECT_NEAR(blob.transform().position().y, kGroundTop, 0.05f);
    EXPECT_NEAR(blob.transform().position().x, 3.0f, 1e-4f);

    character->SetActive(false);
    Frame();
    EXPECT_FALSE(blob.activeSelf()) << "the blob goes with the character";
}

TEST_F(ShadowsTest, EveryBarUnderTheTopOfTheStackCarriesBandsOnItsFacesAndNoOtherDoes) {
    auto& shadows = engine::CreateGameObject("Shadows").AddComponent<ContactShadows>();
    Frame();
    EXPECT_EQ(shadows.shaded(), 3u) << "four bars: the three under the top one";
    // The highest shaded bar is the one at level 3: its bands hang from its top.
    for (std::size_t face = 0; face < ContactShadows::kFaces; ++face) {
        const engine::GameObject* band = shadows.band(0, face);
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->activeSelf());
        // Under the seam with the bar above (its top at 3.5), reaching down its side.
        const float middle = band->transform().position().y;
        EXPECT_LT(middle, 3.5f);
        EXPECT_GT(middle, 3.5f - ContactShadows::kBand);
        EXPECT_LE(band->transform().position().z, 0.0f) << "along the bar, towards the character";
    }
    EXPECT_FALSE(shadows.band(3, 0)->activeSelf());

    // A new bar swinging in at the character's level is not in the stack yet; the bars
    // queued above it neither.
    constexpr int kQueued = static_cast<int>(ContactShadows::kBars) + 4;
    AddBar(5.0f, 120.0f);
    std::vector<engine::GameObject*> queued;
    for (int level = 6; level < 6 + kQueued; ++level) {
        queued.push_back(&AddBar(static_cast<float>(level), 90.0f));
    }
    Frame();
    EXPECT_EQ(shadows.shaded(), 3u);

    // The stack grows under the character: one more bar is shaded.
    StandOnLevel(5.0f);
    spawner->currentPlatforms[4]->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    Frame();
    EXPECT_EQ(shadows.shaded(), 4u);

    // More bars than bands: the top of the stack keeps them.
    for (engine::GameObject* bar : queued) {
        bar->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    }
    const auto seamUnder = [](int level) { return static_cast<float>(level - 1) + 0.5f; };
    const auto firstBand = [&] { return shadows.band(0, 0)->transform().position().y; };
    const int top = 5 + kQueued;
    StandOnLevel(static_cast<float>(top));
    Frame();
    EXPECT_EQ(shadows.shaded(), ContactShadows::kBars);
    EXPECT_LT(firstBand(), seamUnder(top)) << "the first band hangs under the top bar";
    EXPECT_GT(firstBand(), seamUnder(top) - ContactShadows::kBand);

    // A body knocked off the top and falling past the stack: the bars over its feet are not
    // the stack under it, so the bands go down with it.
    constexpr int kFallenTo = 12;
    StandOnLevel(static_cast<float>(kFallenTo));
    Frame();
    EXPECT_EQ(shadows.shaded(), static_cast<std::size_t>(kFallenTo - 1));
    EXPECT_LT(firstBand(), seamUnder(kFallenTo));
    EXPECT_GT(firstBand(), seamUnder(kFallenTo) - ContactShadows::kBand);

    spawner->removeOldRun();
    spawner->InitValues();
    Frame();
    EXPECT_EQ(shadows.shaded(), 0u);
    EXPECT_FALSE(shadows.band(0, 0)->activeSelf()) << "a cleared tower leaves no shadows";
}

TEST(ContactShadowsPictureTest, TheBandIsFullAtTheSeamAndFadesToNothing) {
    const engine::render::TextureData picture = ContactShadows::MakeTexture();
    ASSERT_GT(picture.height, 2);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width * picture.height));
    EXPECT_EQ(picture.pixels.front(), 255) << "the top row is the seam";
    EXPECT_EQ(picture.pixels.back(), 0) << "the bottom row is gone";
    for (int row = 1; row < picture.height; ++row) {
        EXPECT_LE(picture.pixels[static_cast<std::size_t>(row * picture.width)],
                  picture.pixels[static_cast<std::size_t>((row - 1) * picture.width)]);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
