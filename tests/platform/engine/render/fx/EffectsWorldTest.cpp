/*
 * Checks what EffectsWorld puts into a WorldDrawList and how long that world lives. Most tests
 * spawn sprites or particle systems through the fixture, fill a list for a camera view, and take
 * its vertices, indices and commands apart quad by quad. Where particles or a destroy are
 * involved, a frame is run before drawing. The lifetime test stands outside the fixture because it
 * must begin with no engine at all.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/EffectTextures.h"
#include "platform/engine/render/fx/EffectsWorld.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/time/ManualClock.h"
#include "tests/platform/engine/render/fx/EffectsFixture.h"

namespace fxtest {
namespace {

using engine::render::BlendMode;
using engine::render::CameraView;
using engine::render::EffectsWorld;
using engine::render::SpriteRenderer;
using engine::render::TextureData;
using engine::render::WorldDrawList;

class EffectsWorldTest : public EffectsFixture {
  protected:
    // Texture, blend and fog are set in the callback, which Spawn runs before the object wakes;
    // the position follows afterwards. A null texture is valid and reaches the draw command as
    // null.
    SpriteRenderer& SpawnSprite(const std::string& name, glm::vec3 position,
                                const TextureData* texture, BlendMode blend, bool fog = true) {
        SpriteRenderer& sprite = Spawn<SpriteRenderer>(name, [&](SpriteRenderer& s) {
            s.texture = texture;
            s.blend = blend;
            s.fog = fog;
        });
        sprite.transform().SetPosition(position);
        return sprite;
    }
};

// Every index points at a vertex and every command covers whole triangles inside the list.
void ExpectWellFormed(const WorldDrawList& list) {
    // ASSERT leaves only this helper, not the calling test, and needs its void return type. A bad
    // index ends the walk here, yet the caller goes on with the list.
    for (const std::uint32_t index : list.indices) {
        ASSERT_LT(index, list.vertices.size());
    }
    for (const engine::render::WorldDrawCommand& command : list.commands) {
        EXPECT_EQ(command.indexCount % 3, 0u);
        EXPECT_LE(command.firstIndex + command.indexCount, list.indices.size());
    }
}

// The centre of the quad whose six indices start at `firstIndex`.
glm::vec3 QuadCentre(const WorldDrawList& list, std::uint32_t firstIndex) {
    // Indices 0 and 2 of a quad are opposite corners, top left and bottom right, so their midpoint
    // is the centre however the quad is turned.
    const glm::vec3 a = list.vertices[list.indices[firstIndex]].position;
    const glm::vec3 c = list.vertices[list.indices[firstIndex + 2]].position;
    return (a + c) * 0.5f;
}

TEST_F(EffectsWorldTest, CommandsGroupByTextureBlendAndFogInFirstSeenOrder) {
    const TextureData& dot = engine::render::EffectTextures::SoftDot();
    const TextureData& ring = engine::render::EffectTextures::Ring();
    // The x position doubles as each sprite's identity when the quads are read back. A and C share
    // all three keys and merge although B lies between them; F differs from A only in fog and gets
    // its own command.
    SpawnSprite("A", {1.0f, 0.0f, 0.0f}, &dot, BlendMode::Alpha);
    SpawnSprite("B", {2.0f, 0.0f, 0.0f}, &ring, BlendMode::Alpha);
    SpawnSprite("C", {3.0f, 0.0f, 0.0f}, &dot, BlendMode::Alpha);
    SpawnSprite("D", {4.0f, 0.0f, 0.0f}, &dot, BlendMode::Additive);
    SpawnSprite("E", {5.0f, 0.0f, 0.0f}, nullptr, BlendMode::Alpha);
    SpawnSprite("F", {6.0f, 0.0f, 0.0f}, &dot, BlendMode::Alpha, false);
    SpawnSprite("G", {7.0f, 0.0f, 0.0f}, &ring, BlendMode::Alpha);

    // What another pass put in the list first stays, and our indices count past it.
    WorldDrawList list;
    list.vertices.resize(3);
    list.indices = {0, 1, 2};
    list.commands.push_back({nullptr, BlendMode::Alpha, true, 0, 3});
    EffectsWorld::FillCurrent(FrontView(), list);
    ExpectWellFormed(list);

    struct Expected {
        const TextureData* texture;
        BlendMode blend;
        bool fog;
        std::vector<float> quadsAtX;  // in drawing order
    };
    const Expected expected[] = {
        {&dot, BlendMode::Alpha, true, {1.0f, 3.0f}}, {&ring, BlendMode::Alpha, true, {2.0f, 7.0f}},
        {&dot, BlendMode::Additive, true, {4.0f}},    {nullptr, BlendMode::Alpha, true, {5.0f}},
        {&dot, BlendMode::Alpha, false, {6.0f}},
    };
    // One earlier command plus five groups makes 6, and seven sprites add 7 * 4 = 28 vertices.
    // Asserting the count keeps commands[i + 1] in range below.
    ASSERT_EQ(list.commands.size(), 1u + std::size(expected));
    EXPECT_EQ(list.vertices.size(), 3u + 7u * 4u);
    std::uint32_t next = 3;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const engine::render::WorldDrawCommand& command = list.commands[i + 1];
        EXPECT_EQ(command.texture, expected[i].texture);
        EXPECT_EQ(command.blend, expected[i].blend);
        EXPECT_EQ(command.fog, expected[i].fog);
        EXPECT_EQ(command.firstIndex, next) << "commands follow each other without gaps";
        ASSERT_EQ(command.indexCount, 6u * expected[i].quadsAtX.size());
        for (std::size_t quad = 0; quad < expected[i].quadsAtX.size(); ++quad) {
            const glm::vec3 centre =
                QuadCentre(list, command.firstIndex + static_cast<std::uint32_t>(quad) * 6u);
            EXPECT_NEAR(centre.x, expected[i].quadsAtX[quad], 1e-5f);
        }
        for (std::uint32_t k = command.firstIndex; k < command.firstIndex + command.indexCount;
             ++k) {
            // An index below 3 would draw the other pass's vertices and still pass
            // ExpectWellFormed, so the offset needs a check of its own.
            EXPECT_GE(list.indices[k], 3u);
        }
        next += command.indexCount;
    }
}

TEST_F(EffectsWorldTest, BillboardsFaceEveryCameraAndFixedSpritesKeepTheirOwnFacing) {
    SpriteRenderer& billboard =
        SpawnSprite("Billboard", {0.0f, 1.0f, 0.0f}, nullptr, BlendMode::Alpha);
    billboard.size = {2.0f, 1.0f};
    // The additive blend is the mark by which the loop below recognises this sprite; the billboard
    // is told apart by its height, y = 1.
    SpriteRenderer& fixed = SpawnSprite("Fixed", {0.0f, 0.0f, 0.0f}, nullptr, BlendMode::Additive);
    fixed.billboard = false;
    fixed.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    fixed.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    engine::render::ParticleSystem& particles =
        Spawn<engine::render::ParticleSystem>("Particles", [](engine::render::ParticleSystem& s) {
            // One particle at time 0 with no speed and no spread stays at the emitter. The 30
            // degree rotation must turn it within the view plane and leave its normal alone.
            s.bursts = {{0.0f, 1}};
            s.rateOverTime = 0.0f;
            s.startSpeed = 0.0f;
            s.startRotation = 30.0f;
            s.shape.radius = 0.0f;
        });
    particles.transform().SetPosition({0.0f, -1.0f, 0.0f});
    Frame();

    // The third direction has length 10, so comparing view.forward with a unit normal also needs
    // LookingAlong to normalise it. The last looks straight down, where world up is parallel to
    // the view and cannot serve to find the right axis.
    const CameraView views[] = {
        FrontView(),
        CameraView::LookingAlong({10.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}),
        CameraView::LookingAlong({0.0f, 8.0f, -6.0f}, {0.0f, -8.0f, 6.0f}),
        CameraView::LookingAlong({3.0f, 20.0f, 1.0f}, {0.0f, -1.0f, 0.0f}),
    };
    for (const CameraView& view : views) {
        SCOPED_TRACE(testing::Message() << "camera forward " << view.forward.x << ", "
                                        << view.forward.y << ", " << view.forward.z);
        const WorldDrawList list = Draw(view);
        ExpectWellFormed(list);
        ASSERT_EQ(list.indices.size(), 18u);
        for (const engine::render::WorldDrawCommand& command : list.commands) {
            for (std::uint32_t first = command.firstIndex;
                 first < command.firstIndex + command.indexCount; first += 6) {
                const glm::vec3 topLeft = list.vertices[list.indices[first]].position;
                const glm::vec3 bottomLeft = list.vertices[list.indices[first + 1]].position;
                const glm::vec3 bottomRight = list.vertices[list.indices[first + 2]].position;
                // For a billboard in the front view, across is +x and -down is +y, so their cross
                // product is +z, the camera's forward. A mirrored quad would give the opposite
                // normal.
                const glm::vec3 down = bottomLeft - topLeft;
                const glm::vec3 across = bottomRight - bottomLeft;
                // right x up is forward in this frame (y up, x right, z away).
                const glm::vec3 normal = glm::normalize(glm::cross(across, -down));
                const glm::vec3 centre = QuadCentre(list, first);
                if (command.blend == BlendMode::Additive) {
                    ExpectNear(normal, fixed.transform().forward(), 1e-4f,
                               "a fixed sprite lies in its own x-y plane");
                    EXPECT_NEAR(glm::length(across), 2.0f, 1e-4f) << "width times scale x";
                    EXPECT_NEAR(glm::length(down), 3.0f, 1e-4f) << "height times scale y";
                } else {
                    ExpectNear(normal, view.forward, 1e-4f, "a billboard lies square to the view");
                }
                if (centre.y > 0.5f) {
                    EXPECT_NEAR(glm::length(across), 2.0f, 1e-4f);
                    EXPECT_NEAR(glm::length(down), 1.0f, 1e-4f);
                    // The dot product reaches the full width of 2 only if the edge runs along
                    // view.right, and its sign rules out a mirrored quad.
                    EXPECT_NEAR(glm::dot(across, view.right), 2.0f, 1e-4f)
                        << "left to right on screen";
                }
            }
        }
    }
}

TEST_F(EffectsWorldTest, OnlyActiveEnabledEffectsDraw) {
    SpriteRenderer& sprite = SpawnSprite("Sprite", {}, nullptr, BlendMode::Alpha);
    EffectsWorld& world = *EffectsWorld::Current();
    ASSERT_EQ(world.effectCount(), 1u);
    EXPECT_EQ(Draw().indices.size(), 6u);

    // Each step starts from the state the one before left, so the order matters; the destroy comes
    // last because sprite is a dangling reference after it.
    struct Step {
        std::string name;
        std::function<void()> change;
        std::size_t effects;
    };
    const std::vector<Step> steps = {
        {"component disabled", [&] { sprite.SetEnabled(false); }, 0},
        {"enabled again", [&] { sprite.SetEnabled(true); }, 1},
        {"object deactivated", [&] { sprite.gameObject().SetActive(false); }, 0},
        {"activated again", [&] { sprite.gameObject().SetActive(true); }, 1},
        {"destroyed and freed",
         [&] {
             engine::Destroy(sprite.gameObject());
             Frame();
         },
         0},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(world.effectCount(), step.effects) << step.name;
        const WorldDrawList list = Draw();
        EXPECT_EQ(list.indices.size(), step.effects * 6u) << step.name;
        EXPECT_EQ(list.commands.size(), step.effects) << step.name;
    }
}

TEST_F(EffectsWorldTest, AnEffectWithNothingToDrawAddsNoCommand) {
    // With no emission there is no particle to draw. An empty command for this system would raise
    // the count below to 2.
    Spawn<engine::render::ParticleSystem>(
        "Idle", [](engine::render::ParticleSystem& s) { s.rateOverTime = 0.0f; });
    SpawnSprite("Sprite", {}, nullptr, BlendMode::Alpha);
    Frame();
    const WorldDrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
}

TEST_F(EffectsWorldTest, AutoSeedsRestartWhenTheWorldEmpties) {
    EffectsWorld& world = *EffectsWorld::Current();
    SpriteRenderer& sprite = SpawnSprite("Sprite", {}, nullptr, BlendMode::Alpha);
    const std::uint32_t first = world.NextAutoSeed();
    EXPECT_NE(world.NextAutoSeed(), first);
    // Disabling the only effect empties the world, which restarts the seeds. The next seed is read
    // with the sprite enabled again, the same state as at the first reading.
    sprite.SetEnabled(false);
    sprite.SetEnabled(true);
    EXPECT_EQ(world.NextAutoSeed(), first);
}

// Engines come and go (every test builds one); the world must follow the current one.
TEST(EffectsWorldLifetimeTest, EachEngineGetsAWorldOfItsOwn) {
    // Holds only while no engine is alive, which is why this is a plain TEST. FillCurrent must
    // accept that state and leave the list empty.
    EXPECT_EQ(EffectsWorld::Current(), nullptr);
    WorldDrawList list;
    EffectsWorld::FillCurrent(CameraView{}, list);
    EXPECT_TRUE(list.indices.empty()) << "no engine draws nothing";

    std::optional<std::uint32_t> seedOfTheFirstEngine;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The variable shares its name with the namespace, but a name before :: is looked up only
        // as a namespace or type, so engine::Engine still resolves.
        auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
        EffectsWorld* world = EffectsWorld::Current();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->effectCount(), 0u) << "nothing of an earlier engine is left";
        const std::uint32_t firstSeed = world->NextAutoSeed();
        // The rounds create 1, 2 and 3 sprites, and no frame is run before the count, so effects
        // must register as soon as they are added.
        for (int i = 0; i < round + 1; ++i) {
            engine->CreateGameObject("Sprite").AddComponent<SpriteRenderer>();
        }
        EXPECT_EQ(world->effectCount(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(EffectsWorld::Current(), world);
        EffectsWorld::FillCurrent(CameraView{}, list);
        // From here on world is a dangling pointer and must not be used. The list outlives the
        // engine and is cleared for the next round.
        engine.reset();
        list.Clear();
        if (!seedOfTheFirstEngine) {
            seedOfTheFirstEngine = firstSeed;
        }
        EXPECT_EQ(firstSeed, *seedOfTheFirstEngine) << "seeds do not carry over between engines";
    }
    EXPECT_EQ(EffectsWorld::Current(), nullptr);
}

}  // namespace
}  // namespace fxtest
