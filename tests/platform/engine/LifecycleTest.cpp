/*
 * Pins the exact order in which components hear their callbacks as objects are created, activated,
 * disabled and destroyed. Probes append "label.Event" lines to one shared log; a test steps whole
 * frames and compares that log with a literal list. Clearing the log after set-up leaves only what
 * the action under test caused. A probe can also run a lambda from inside a callback, which is how
 * changes in the middle of a frame are tried. The last test builds its own engine and log, because
 * it watches the engine being destroyed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;
using Lines = std::vector<std::string>;

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, ActiveObjectWakesAtCreationAndStartsBeforeItsFirstFrame) {
    ProbeComponent& probe = CreateProbe("a");
    // Both calls come from attaching the probe to an active object, before any frame has run;
    // Start waits for the first frame.
    EXPECT_EQ(log.entries(), (Lines{"a.Awake", "a.OnEnable"}));
    EXPECT_TRUE(probe.isActiveAndEnabled());

    Frame();
    EXPECT_EQ(log.EventsOf("a"),
              (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
    log.Clear();
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    EXPECT_EQ(probe.count(ProbeEvent::Start), 1);
}

TEST_F(LifecycleTest, PerFrameCallsGoInCreationOrder) {
    CreateProbe("a");
    CreateProbe("b");
    CreateProbe("c");
    log.Clear();
    Frame();
    // Each event is filtered out on its own, so this proves the order within a pass, not how the
    // passes follow one another.
    EXPECT_EQ(log.Of("Start"), (Lines{"a.Start", "b.Start", "c.Start"}));
    EXPECT_EQ(log.Of("Update"), (Lines{"a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(log.Of("LateUpdate"), (Lines{"a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectWaitForItsActivation) {
    GameObject& object = engine().CreateGameObject("sleeper");
    // Must come before the probe is added: on an active object the probe would wake at once.
    object.SetActive(false);
    ProbeComponent& probe = AddProbe(object, "a");
    Frames(3);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(probe.isActiveAndEnabled());

    object.SetActive(true);
    EXPECT_EQ(log.entries(), (Lines{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(probe.count(ProbeEvent::Start), 1);
    EXPECT_EQ(probe.count(ProbeEvent::Update), 1);
}

TEST_F(LifecycleTest, ActivatingAParentWakesTheSubtreeParentsFirst) {
    GameObject& root = engine().CreateGameObject("root");
    root.SetActive(false);
    AddProbe(root, "root");
    GameObject& child = engine().CreateGameObject("child", &root);
    AddProbe(child, "child");
    GameObject& grandchild = engine().CreateGameObject("grandchild", &child);
    AddProbe(grandchild, "grandchild");
    GameObject& sleeping = engine().CreateGameObject("sleeping", &root);
    sleeping.SetActive(false);
    AddProbe(sleeping, "sleeping");
    // activeSelf is the object's own flag; activeInHierarchy also needs every ancestor active, so
    // the two differ under a sleeping root.
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());

    root.SetActive(true);
    // Each object gets Awake and OnEnable as a pair before its child is visited. "sleeping" is
    // absent because its own flag stays off under the now active root.
    EXPECT_EQ(log.entries(), (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                    "grandchild.Awake", "grandchild.OnEnable"}));
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_FALSE(sleeping.activeInHierarchy());

    log.Clear();
    root.SetActive(false);
    EXPECT_EQ(log.entries(), (Lines{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
    log.Clear();
    root.SetActive(true);
    // Awake only ever once.
    EXPECT_EQ(log.entries(), (Lines{"root.OnEnable", "child.OnEnable", "grandchild.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButWaitsToStart) {
    GameObject& object = engine().CreateGameObject("thing");
    object.SetActive(false);
    ProbeComponent& probe = AddProbe(object, "a");
    probe.SetEnabled(false);
    object.SetActive(true);
    // A cleared enabled flag holds back OnEnable and Start, but not Awake.
    EXPECT_EQ(log.entries(), (Lines{"a.Awake"}));
    Frames(2);
    EXPECT_EQ(probe.count(ProbeEvent::Start), 0);

    probe.SetEnabled(true);
    Frame();
    // The log was not cleared, so this is the probe's whole life: Awake from the activation,
    // nothing from the two disabled frames, the rest after enabling.
    EXPECT_EQ(log.EventsOf("a"),
              (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingAndEnablingNotifiesOncePerChange) {
    ProbeComponent& probe = CreateProbe("a");
    Frame();
    log.Clear();
    probe.SetEnabled(false);
    probe.SetEnabled(false);
    Frame();
    probe.SetEnabled(true);
    probe.SetEnabled(true);
    // The second call with the same value adds no line, and neither does the frame in between,
    // which the probe spends disabled.
    EXPECT_EQ(log.entries(), (Lines{"a.OnDisable", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(probe.count(ProbeEvent::Start), 1);
    // Counts belong to the probe and outlive log.Clear: one Update from the first frame, none
    // while disabled, one from the last.
    EXPECT_EQ(probe.count(ProbeEvent::Update), 2);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    ProbeComponent& a = CreateProbe("a");
    CreateProbe("b");
    Frame();
    log.Clear();
    // The request only marks the object. The lambda still uses the probe while it runs, so the
    // object has to stay alive until the frame's passes are over.
    a.On(ProbeEvent::Update, [&] { engine::Destroy(a.gameObject()); });
    Frame();
    // a still finishes its own Update; b runs; a gets no LateUpdate once its end is asked.
    EXPECT_EQ(log.entries(), (Lines{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                    "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine().roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyRequestedOutsideAFrameHappensAtTheEndOfTheNext) {
    ProbeComponent& a = CreateProbe("a");
    Frame();
    log.Clear();
    engine::Ref<ProbeComponent> ref = a;
    engine::Destroy(a.gameObject());
    // A repeated request must not lead to a second OnDisable or OnDestroy.
    engine::Destroy(a.gameObject());
    EXPECT_TRUE(a.gameObject().destroyRequested());
    // The reference still resolves while destruction is pending and turns empty only once the
    // object is gone.
    EXPECT_EQ(ref.get(), &a);
    Frame();
    // The request came before the frame began, so the object takes no part in FixedUpdate, Update
    // or LateUpdate.
    EXPECT_EQ(log.entries(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAnObjectTakesItsChildrenParentFirst) {
    GameObject& root = engine().CreateGameObject("root");
    AddProbe(root, "root");
    GameObject& child = engine().CreateGameObject("child", &root);
    AddProbe(child, "child");
    GameObject& inactive = engine().CreateGameObject("inactive", &root);
    inactive.SetActive(false);
    AddProbe(inactive, "inactive");
    Frame();
    log.Clear();
    engine::Destroy(root);
    Frame();
    // OnDisable for what ran, then OnDestroy for what woke; the never-woken one hears
    // nothing.
    EXPECT_EQ(log.entries(),
              (Lines{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_TRUE(engine().roots().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheOthers) {
    GameObject& object = engine().CreateGameObject("thing");
    ProbeComponent& a = AddProbe(object, "a");
    AddProbe(object, "b");
    Frame();
    log.Clear();
    // Destroy also takes a single component. It leaves the passes at once, but its final callbacks
    // still wait for the end of the frame.
    engine::Destroy(a);
    Frame();
    EXPECT_EQ(log.entries(),
              (Lines{"b.FixedUpdate", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    // Stops the test on a wrong count, because the next line dereferences the component it looks
    // up.
    ASSERT_EQ(object.components().size(), 1u);
    EXPECT_EQ(object.GetComponent<ProbeComponent>()->label(), "b");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    ProbeComponent& a = CreateProbe("a");
    CreateProbe("b");
    Frame();
    log.Clear();
    a.On(ProbeEvent::Update, [&] {
        // Drops the handler first, so that the second frame does not add another probe.
        a.On(ProbeEvent::Update, nullptr);
        AddProbe(a.gameObject(), "late");
    });
    Frame();
    // The newcomer wakes inside a's Update but joins no pass of this frame, not even LateUpdate.
    // Its Start comes at the head of the next one.
    EXPECT_EQ(log.entries(), (Lines{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "late.Awake",
                                    "late.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    log.Clear();
    Frame();
    EXPECT_EQ(log.EventsOf("late"), (Lines{"Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsDestroyedAndCreatedDuringAPassSkipNoOther) {
    std::vector<ProbeComponent*> probes;
    for (const char* label : {"a", "b", "c", "d"}) {
        probes.push_back(&CreateProbe(label));
    }
    Frame();
    log.Clear();
    // b destroys a (already run) and c (not yet run), disables d and creates e.
    probes[1]->On(ProbeEvent::Update, [&] {
        engine::Destroy(probes[0]->gameObject());
        engine::Destroy(probes[2]->gameObject());
        probes[3]->SetEnabled(false);
        CreateProbe("e");
    });
    Frame();
    // c is skipped because its end was requested before its turn, d because it was disabled, and e
    // because it waits for the next frame. b, which made the changes, carries on.
    EXPECT_EQ(log.Of("Update"), (Lines{"a.Update", "b.Update"}));
    EXPECT_EQ(log.Of("LateUpdate"), (Lines{"b.LateUpdate"}));
    log.Clear();
    // Without this b would run the handler again and use its pointers to a and c, which were
    // destroyed at the end of the last frame.
    probes[1]->On(ProbeEvent::Update, nullptr);
    probes[3]->SetEnabled(true);
    Frame();
    // d was created before e yet now runs after it: enabling a component again puts it at the back
    // of the order.
    EXPECT_EQ(log.Of("Update"), (Lines{"b.Update", "e.Update", "d.Update"}));
}

TEST_F(LifecycleTest, DeactivatingFromAwakeKeepsTheComponentQuiet) {
    GameObject& object = engine().CreateGameObject("thing");
    object.SetActive(false);
    ProbeComponent& probe = AddProbe(object, "a");
    // The object is switched off while its activation is still under way, so the active state has
    // to be looked at again after Awake and before OnEnable.
    probe.On(ProbeEvent::Awake, [&] { object.SetActive(false); });
    object.SetActive(true);
    EXPECT_EQ(log.entries(), (Lines{"a.Awake"}));
    Frame();
    EXPECT_EQ(probe.count(ProbeEvent::Start), 0);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyOthersInTheSameFrame) {
    ProbeComponent& a = CreateProbe("a");
    ProbeComponent& b = CreateProbe("b");
    // This request arrives while the end-of-frame destruction is already running. It must be
    // served in the same round, not left for the next frame.
    a.On(ProbeEvent::OnDestroy, [&] { engine::Destroy(b.gameObject()); });
    Frame();
    log.Clear();
    engine::Destroy(a.gameObject());
    Frame();
    EXPECT_EQ(log.Of("OnDestroy"), (Lines{"a.OnDestroy", "b.OnDestroy"}));
    EXPECT_TRUE(engine().roots().empty());
}

TEST_F(LifecycleTest, ChildCreatedUnderADyingObjectGoesWithIt) {
    ProbeComponent& a = CreateProbe("a");
    // The child's probe is attached to an object being destroyed, so it never wakes and logs
    // nothing, and the child does not survive as a root.
    a.On(ProbeEvent::OnDestroy, [&] { CreateProbe("orphan", &a.gameObject()); });
    Frame();
    log.Clear();
    engine::Destroy(a.gameObject());
    Frame();
    EXPECT_EQ(log.entries(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(engine().roots().empty());
}

TEST(EngineTeardownTest, DestroyingTheEngineDisablesAndDestroysEveryObject) {
    // The log and the reference are declared outside the engine's scope because the probes still
    // write to the log while the engine is destroyed, and the reference is checked afterwards.
    testsupport::ProbeLog log;
    engine::Ref<GameObject> kept;
    {
        engine::Engine world(std::make_unique<engine::ManualClock>());
        GameObject& survivor = world.CreateGameObject("kept");
        survivor.AddComponent<ProbeComponent>(log, "kept");
        // This mark does not spare the object when the engine itself ends.
        world.DontDestroyOnLoad(survivor);
        GameObject& plain = world.CreateGameObject("plain");
        auto& probe = plain.AddComponent<ProbeComponent>(log, "plain");
        // Creating an object during the teardown must neither disturb the order below nor keep the
        // teardown from finishing.
        probe.On(ProbeEvent::OnDestroy, [&] { world.CreateGameObject("late"); });
        GameObject& child = world.CreateGameObject("child", &plain);
        child.AddComponent<ProbeComponent>(log, "child");
        kept = survivor;
        log.Clear();
    }
    // Roots go one after another: "kept" is finished before "plain" begins. Within a tree each
    // object is disabled before the first OnDestroy.
    EXPECT_EQ(log.entries(), (Lines{"kept.OnDisable", "kept.OnDestroy", "plain.OnDisable",
                                    "child.OnDisable", "plain.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(kept);
    EXPECT_EQ(engine::Engine::Current(), nullptr);
}

}  // namespace
