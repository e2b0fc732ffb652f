/*
 * Checks how an object pool hands out copies of a template, grows when all are in use, and
 * destroys idle copies one at a time on a ten-second clock. MakePool fills a pool at once, tests
 * switch copies on and off to mark them used or idle, and Steps advances the clock by exact
 * quarter seconds. Because the clock must go past ten seconds, tests check both step 40 and step
 * 41. A destroyed copy can stay in the pool's list until a later frame, so the tests count with
 * Live where that matters.
 */
#include <memory>
#include <set>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "framework/pooling/ObjectPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Pooling {
namespace {

// One fixed step a frame, of a length that adds up exactly in binary.
constexpr float kStep = 0.25f;
// Steps that make the pool's 10 s: the destruction comes on the step past it.
constexpr int kStepsToTen = 40;

// Each test gets its own engine and a registered template to copy. The fixed step and the frame
// length are the same, so a count of frames is also a count of pool clock steps.
class ObjectPoolTest : public testsupport::EngineFixture {
  protected:
    ObjectPoolTest() {
        engine::Time::SetFixedDeltaTime(kStep);
        spark = engine().RegisterTemplate("Spark",
                                          [](engine::GameObject* parent) -> engine::GameObject& {
                                              return engine::CreateGameObject("Spark", parent);
                                          });
    }

    // A pool of `count` copies, made at once and put away.
    ObjectPool& MakePool(int count) {
        // The holder is both the pool's own object and the parent of its copies. Filling the pool
        // here rather than waiting for its start lets a test use the copies before any frame has
        // run.
        engine::GameObject& holder = engine::CreateGameObject("Pool");
        auto& pool = holder.AddComponent<ObjectPool>();
        pool.targetObject = spark;
        pool.amountOfObjects = count;
        pool.parentObject = &holder;
        pool.InstantiatePool();
        return pool;
    }

    void Steps(int count) { Frames(count, kStep); }

    // Counts the copies that exist and are not marked for destruction. The size of the list would
    // be too high straight after a destruction, since the marked copy may still be listed.
    static std::size_t Live(const ObjectPool& pool) {
        std::size_t live = 0;
        for (const auto& copy : pool.objects) {
            live += copy && !copy->destroyRequested() ? 1U : 0U;
        }
        return live;
    }

    std::shared_ptr<const engine::SceneTemplate> spark;
};

TEST_F(ObjectPoolTest, APoolIsMadeInactiveUnderItsParent) {
    ObjectPool& pool = MakePool(3);
    ASSERT_EQ(pool.objects.size(), 3U);
    for (const auto& copy : pool.objects) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), &pool.gameObject());
    }
    Frame(kStep);
    EXPECT_EQ(pool.objects.size(), 3U) << "starting the pool makes none beyond its count";
}

TEST_F(ObjectPoolTest, APoolOfThreeInUseMakesAFourthOnTheNextSpawn) {
    ObjectPool& pool = MakePool(3);
    // A set drops duplicates, so a size of 4 proves that no copy was handed out twice.
    std::set<engine::GameObject*> spawned;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* copy = pool.GetInactiveObjectToSpawn();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeSelf());
        spawned.insert(copy);
    }
    EXPECT_EQ(spawned.size(), 4U);
    EXPECT_EQ(pool.objects.size(), 4U);
}

TEST_F(ObjectPoolTest, ASpawnReusesTheFirstCopyPutAway) {
    ObjectPool& pool = MakePool(3);
    engine::GameObject* first = pool.GetInactiveObjectToSpawn();
    engine::GameObject* second = pool.GetInactiveObjectToSpawn();
    EXPECT_EQ(first, pool.objects[0].get());
    EXPECT_EQ(second, pool.objects[1].get());
    // Put away in the reverse of list order, so a pool that reused the copy idle for longest would
    // return the second one and fail.
    second->SetActive(false);
    first->SetActive(false);
    EXPECT_EQ(pool.GetInactiveObjectToSpawn(), first) << "list order, not the order put away";
    EXPECT_EQ(pool.objects.size(), 3U);
}

TEST_F(ObjectPoolTest, SpawnAtStandsTheCopyThereUprightWithoutTakingItsParent) {
    ObjectPool& pool = MakePool(1);
    engine::GameObject& copy = *pool.objects[0];
    // The scale and the turn give the spawn something to undo; with default values the checks for
    // scale 1 and no rotation would pass even if nothing were reset.
    copy.transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    copy.transform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
    engine::GameObject& where = engine::CreateGameObject("Where");
    where.transform().SetPosition({4.0f, 5.0f, -6.0f});

    ASSERT_EQ(pool.SpawnObjectAt(where), &copy);
    EXPECT_EQ(copy.transform().position(), glm::vec3(4.0f, 5.0f, -6.0f));
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(1.0f));
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(copy.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy.parent(), &pool.gameObject());
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(ObjectPoolTest, NothingIsDestroyedUntilACopyHasOnceBeenSeenIdle) {
    ObjectPool& pool = MakePool(2);
    engine::GameObject* a = pool.GetInactiveObjectToSpawn();
    pool.GetInactiveObjectToSpawn();
    // 120 steps are 30 s, three times the limit, yet the clock has not started because both copies
    // have been in use throughout.
    Steps(kStepsToTen * 3);
    EXPECT_EQ(Live(pool), 2U);
    EXPECT_EQ(pool.amountUnused, 0);
    EXPECT_FALSE(pool.areInactives);

    // Idle for one step: the clock starts and never stops again.
    a->SetActive(false);
    Steps(1);
    a->SetActive(true);
    EXPECT_TRUE(pool.areInactives);
    // One idle step and 39 busy ones make 40 × 0.25 = 10 s exactly. That is the limit but not past
    // it, so the clock still shows 10 here.
    Steps(kStepsToTen - 1);
    EXPECT_FLOAT_EQ(pool.durationTooManyObjects, 10.0f);
    // Step 41 goes past the limit and sets the clock back to zero even though no copy was idle to
    // destroy.
    Steps(1);
    EXPECT_EQ(Live(pool), 2U) << "10 s passed with every copy in use: nothing to destroy";
    EXPECT_EQ(pool.durationTooManyObjects, 0.0f);

    // The clock is at zero here, so a full 40 steps pass before the following one destroys this
    // copy.
    a->SetActive(false);
    Steps(kStepsToTen);
    EXPECT_EQ(Live(pool), 2U);
    Steps(1);
    EXPECT_EQ(Live(pool), 1U) << "the next 10 s destroy the idle copy";
    // One more frame takes the destroyed copy out of the list, leaving the one still in use.
    Frame(kStep);
    EXPECT_EQ(pool.objects.size(), 1U);
    EXPECT_TRUE(pool.objects[0]->activeSelf());
}

TEST_F(ObjectPoolTest, IdleCopiesGoOneEveryTenSecondsAndASpawnRestartsTheClock) {
    ObjectPool& pool = MakePool(3);
    // Brings the clock to the limit, where a single further step would destroy a copy. The spawn
    // that follows must therefore reset it, or the 40 steps after it could not end with three
    // copies.
    Steps(kStepsToTen);
    pool.GetInactiveObjectToSpawn()->SetActive(false);  // a spawn sets the clock back
    Steps(kStepsToTen);
    EXPECT_EQ(Live(pool), 3U);
    Steps(1);
    EXPECT_EQ(Live(pool), 2U);
    // The clock began again at zero after the last destruction, so the next copy needs another 41
    // steps.
    Steps(kStepsToTen + 1);
    EXPECT_EQ(Live(pool), 1U);
}

TEST_F(ObjectPoolTest, APoolNotAllowedToShrinkKeepsEveryCopy) {
    ObjectPool& pool = MakePool(3);
    pool.allowDeactivation = false;
    // 160 steps are 40 s, enough for all three idle copies to go if shrinking were allowed.
    Steps(kStepsToTen * 4);
    EXPECT_EQ(Live(pool), 3U);
    EXPECT_EQ(pool.amountUnused, 0);
}

TEST_F(ObjectPoolTest, ClearingForgetsTheCopiesAndLeavesThemInTheScene) {
    ObjectPool& pool = MakePool(2);
    Frame(kStep);  // started: its start would fill an empty list again
    // Held apart from the pool's list, so it can still tell whether the copy exists once the list
    // is empty.
    const engine::Ref<engine::GameObject> kept = pool.objects[0];
    pool.ClearPool();
    Frame(kStep);
    EXPECT_TRUE(pool.objects.empty());
    EXPECT_TRUE(kept);
    EXPECT_NE(pool.GetInactiveObjectToSpawn(), kept.get()) << "a cleared pool makes new copies";
}

TEST_F(ObjectPoolTest, ACopyDestroyedFromOutsideIsDroppedAndReplaced) {
    ObjectPool& pool = MakePool(1);
    // The pool is not told of this. After the frame its list must lose the dead entry and gain a
    // new copy, which is why the size is 1 and not 2.
    engine::Destroy(*pool.objects[0]);
    Frame(kStep);
    engine::GameObject* copy = pool.GetInactiveObjectToSpawn();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pool.objects.size(), 1U);
    EXPECT_EQ(pool.objects[0].get(), copy);
}

}  // namespace
}  // namespace Kestrow::Framework::Pooling
