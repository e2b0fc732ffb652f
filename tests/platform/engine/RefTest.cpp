#include <memory>
#include <type_traits>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;

class RefTest : public EngineFixture {};

class Marker : public Component {};

// Refs are copied into fields and event arguments freely: they must stay plain values.
static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
// An upper bound, not an exact size: with 8-byte pointers a ref may take up to 16 bytes.
static_assert(sizeof(Ref<Marker>) <= 2 * sizeof(void*));

TEST_F(RefTest, EmptyRefsReadAsNothing) {
    const Ref<GameObject> none;
    const Ref<GameObject> fromNull = nullptr;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(none, fromNull);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RefTest, RefsToObjectComponentAndTransformGoEmptyWhenTheObjectIsFreed) {
    GameObject& object = engine().CreateGameObject("thing");
    Marker& marker = object.AddComponent<Marker>();
    const Ref<GameObject> objectRef = object;
    const Ref<Marker> markerRef = &marker;
    const Ref<engine::Transform> transformRef = object.transform();
    // Being trivially copyable, a copy cannot register itself anywhere, so it has to discover on
    // reading that the target is gone.
    const Ref<GameObject> copy = objectRef;

    engine::Destroy(object);
    // Requested, not yet freed: still answers, and tells the request apart.
    ASSERT_TRUE(objectRef);
    EXPECT_TRUE(objectRef->destroyRequested());
    EXPECT_EQ(markerRef.get(), &marker);

    Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(objectRef, nullptr);
}

TEST_F(RefTest, DestroyingOneComponentEmptiesOnlyItsRefs) {
    GameObject& object = engine().CreateGameObject("thing");
    const Ref<Marker> first = object.AddComponent<Marker>();
    const Ref<Marker> second = object.AddComponent<Marker>();
    // Destroys the component alone; its object and the second Marker of the same type must still
    // answer after the frame.
    engine::Destroy(*first);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(Ref<GameObject>(object).get(), &object);
}

TEST_F(RefTest, ADerivedRefConvertsToABaseRef) {
    GameObject& object = engine().CreateGameObject("thing");
    ProbeComponent& probe = AddProbe(object, "a");
    const Ref<ProbeComponent> derived = probe;
    const Ref<Component> base = derived;
    EXPECT_EQ(base.get(), static_cast<Component*>(&probe));
    EXPECT_EQ(base, static_cast<const Component*>(&probe));

    engine::Destroy(object);
    Frame();
    // Converts a ref that is already empty, so the conversion must yield an empty base ref and not
    // an adjusted stale pointer.
    const Ref<Component> afterwards = derived;
    EXPECT_FALSE(afterwards);
}

TEST_F(RefTest, RefsCompareByTheObjectTheyAnswer) {
    GameObject& a = engine().CreateGameObject("a");
    GameObject& b = engine().CreateGameObject("b");
    const Ref<GameObject> refA = a;
    const Ref<GameObject> refA2 = &a;
    const Ref<GameObject> refB = b;
    EXPECT_EQ(refA, refA2);
    EXPECT_NE(refA, refB);
    EXPECT_EQ(refA, &a);

    engine::Destroy(a);
    engine::Destroy(b);
    Frame();
    // Both gone: both read as empty, so they are equal to each other and to nothing.
    EXPECT_EQ(refA, refB);
    EXPECT_EQ(refA, Ref<GameObject>());
}

TEST_F(RefTest, ASlotReusedByANewObjectDoesNotReviveAnOldRef) {
    const Ref<GameObject> old = engine().CreateGameObject("old");
    // Dereferencing is valid here because the object still lives; from the next frame on, only the
    // ref remains.
    engine::Destroy(*old);
    Frame();
    // The freed identity slot is the next one handed out.
    GameObject& fresh = engine().CreateGameObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
}

TEST_F(RefTest, ResetEmptiesOnlyThatRef) {
    GameObject& object = engine().CreateGameObject("thing");
    Ref<GameObject> a = object;
    const Ref<GameObject> b = object;
    // Reset changes this handle only. The object stays alive, so b still finds it.
    a.Reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST_F(RefTest, ResetIfLetsGoOnlyOfTheNamedTarget) {
    GameObject& first = engine().CreateGameObject("first");
    GameObject& second = engine().CreateGameObject("second");
    // A newer instance registered before the older one goes must survive the older one's
    // release.
    Ref<GameObject> instance = second;
    instance.ResetIf(&first);
    EXPECT_EQ(instance.get(), &second);
    instance.ResetIf(&second);
    EXPECT_FALSE(instance);
}

// A static instance, as the game's managers keep them.
struct Instances {
    // Static storage outlives both engines of the test below, so the ref is still readable after
    // each has gone.
    static inline Ref<Marker> marker;
};

TEST(RefAcrossEnginesTest, AStaticRefClearsWhenItsEngineGoes) {
    // Compared with the count at the end, so entries held elsewhere do not matter, only that both
    // engines gave back theirs.
    const std::size_t liveBefore = engine::RefRegistry::LiveCount();
    {
        engine::Engine world(std::make_unique<engine::ManualClock>());
        Instances::marker = world.CreateGameObject("manager").AddComponent<Marker>();
        EXPECT_TRUE(Instances::marker);
    }
    // No frame ran in that engine, so its destructor alone must have emptied the ref.
    EXPECT_FALSE(Instances::marker);
    {
        // A later engine reuses the slots; the old handle stays empty.
        engine::Engine world(std::make_unique<engine::ManualClock>());
        world.CreateGameObject("other").AddComponent<Marker>();
        EXPECT_FALSE(Instances::marker);
    }
    EXPECT_EQ(engine::RefRegistry::LiveCount(), liveBefore);
}

}  // namespace
