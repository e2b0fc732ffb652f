/*
 * Checks that a manager registers the pools among its children by object name, and that two
 * components spawn particles through those pools. The manager takes in its first child at once and
 * the others over later frames, so tests run kFramesToRegisterAll frames before relying on all of
 * them. One component looks a pool up by name, the other is given its pool directly and spawns
 * when its object is activated.
 */
#include <memory>

#include <gtest/gtest.h>

#include "framework/pooling/ObjectPool.h"
#include "framework/pooling/OnEnableParticleInstantiate.h"
#include "framework/pooling/ParticlePoolFinder.h"
#include "framework/pooling/ParticlePoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Pooling {
namespace {

// Frames of a sixtieth: longer than the registry's spacing, so it takes a child a frame.
constexpr int kFramesToRegisterAll = 5;

class ParticlePoolManagerTest : public testsupport::EngineFixture {
  protected:
    // The root stays inactive while its children are added, so the manager wakes with all of them
    // in place. If it woke earlier, its first child would not yet be there to take in.
    ParticlePoolManagerTest() {
        puff = engine().RegisterTemplate("Puff",
                                         [](engine::GameObject* parent) -> engine::GameObject& {
                                             return engine::CreateGameObject("Puff", parent);
                                         });
        // The manager's children as a scene has them: two pools and an object without one.
        engine::GameObject& root = engine::CreateGameObject("Particles");
        root.SetActive(false);
        manager = &root.AddComponent<ParticlePoolManager>();
        sparks = &AddPool(root, "Sparks");
        // Stands between the two pools, so registration has to step over a child without a pool to
        // reach Smoke.
        engine::CreateGameObject("Decoration", &root);
        smoke = &AddPool(root, "Smoke");
        root.SetActive(true);
    }

    // The child's name becomes the key the pool is found by. The pool is not filled here, and its
    // single copy makes a second spawn grow it while the first copy is still active.
    ObjectPool& AddPool(engine::GameObject& root, const char* name) {
        engine::GameObject& child = engine::CreateGameObject(name, &root);
        auto& pool = child.AddComponent<ObjectPool>();
        pool.targetObject = puff;
        pool.amountOfObjects = 1;
        pool.parentObject = &child;
        return pool;
    }

    std::shared_ptr<const engine::SceneTemplate> puff;
    ParticlePoolManager* manager = nullptr;
    ObjectPool* sparks = nullptr;
    ObjectPool* smoke = nullptr;
};

TEST_F(ParticlePoolManagerTest, PoolsAreFoundByTheirObjectsNamesOnceTakenIn) {
    EXPECT_EQ(manager->GetParticlePool("Sparks"), sparks) << "the first child comes at once";
    EXPECT_EQ(manager->GetParticlePool("Smoke"), nullptr) << "the rest one by one";
    Frames(kFramesToRegisterAll);
    EXPECT_EQ(manager->GetParticlePool("Smoke"), smoke);
    EXPECT_EQ(manager->GetParticlePool("Decoration"), nullptr);
    EXPECT_EQ(manager->GetParticlePool("Fog"), nullptr);
    // Decoration takes up no entry, so three children give two pools.
    EXPECT_EQ(manager->particlePools.size(), 2U);
}

TEST_F(ParticlePoolManagerTest, AFinderSpawnsFromItsPoolEvenWhenItLookedTooEarly) {
    auto& finder = engine::CreateGameObject("Chimney").AddComponent<ParticlePoolFinder>();
    finder.particleName = "Smoke";
    Frame();  // it looks before the smoke pool is taken in
    EXPECT_FALSE(finder.particlePool);
    Frames(kFramesToRegisterAll);
    engine::GameObject& where = engine::CreateGameObject("Top");
    where.transform().SetPosition({1.0f, 8.0f, 2.0f});
    // The early look left the finder without a pool, yet the spawn succeeds and the finder then
    // holds the smoke pool. A miss at the start is therefore not final.
    engine::GameObject* copy = finder.Spawn(where);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(finder.particlePool.get(), smoke);
    EXPECT_EQ(copy->parent(), &smoke->gameObject());
    EXPECT_EQ(copy->transform().position(), glm::vec3(1.0f, 8.0f, 2.0f));
}

TEST_F(ParticlePoolManagerTest, AFinderOfAnUnknownNameSpawnsNothing) {
    auto& finder = engine::CreateGameObject("Lost").AddComponent<ParticlePoolFinder>();
    finder.particleName = "Fog";
    Frames(kFramesToRegisterAll);
    // An unknown name ends in null, which callers of Spawn have to expect.
    EXPECT_EQ(finder.Spawn(finder.gameObject()), nullptr);
}

TEST_F(ParticlePoolManagerTest, EveryActivationSpawnsACopyWhereTheObjectStands) {
    Frames(kFramesToRegisterAll);
    engine::GameObject& coin = engine::CreateGameObject("Coin");
    // Activation is what triggers the spawn, so the coin is kept off until its position and pool
    // are set.
    coin.SetActive(false);
    coin.transform().SetPosition({0.0f, 3.0f, 0.0f});
    coin.AddComponent<OnEnableParticleInstantiate>().particlePool = sparks;
    coin.SetActive(true);
    ASSERT_EQ(sparks->objects.size(), 1U);
    EXPECT_TRUE(sparks->objects[0]->activeSelf());
    EXPECT_EQ(sparks->objects[0]->transform().position(), glm::vec3(0.0f, 3.0f, 0.0f));
    // The copy belongs to the pool and not to the coin, so switching the coin off leaves it
    // active. With no idle copy left, the second activation grows the pool from 1 to 2.
    coin.SetActive(false);
    coin.SetActive(true);
    EXPECT_EQ(sparks->objects.size(), 2U) << "the first puff still plays, so a second is made";
}

}  // namespace
}  // namespace Kestrow::Framework::Pooling
