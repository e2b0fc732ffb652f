/*
 * Checks Singleton as a component inside a running engine: which component becomes the instance,
 * when it is set up and when it stops counting. Manager counts its AwakeSingleton calls both in a
 * static total and in a field of its own, so a test can tell which component was set up. The last
 * test builds two engines one after the other and therefore uses no fixture.
 */
#include <gtest/gtest.h>

#include "framework/utility/Singleton.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Utility {
namespace {

class Manager : public Singleton<Manager> {
  public:
    static inline int initialised = 0;
    int ownInitialisations = 0;

  protected:
    void AwakeSingleton() override {
        ++initialised;
        ++ownInitialisations;
    }
};

class SingletonTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The total is static and carries over from the test before; ownInitialisations starts at
        // 0 with each new component.
        Manager::initialised = 0;
    }
};

TEST_F(SingletonTest, InstanceCreatesOneSurvivingObjectAndWarnsOnce) {
    // The capture has to exist before the first Instance() call, which is the one that logs.
    engine::LogCapture capture;
    ASSERT_FALSE(Manager::InstanceExists());

    Manager& first = Manager::Instance();
    Manager& second = Manager::Instance();

    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(Manager::InstanceExists());
    EXPECT_EQ(Manager::initialised, 1);
    // Both texts hold the full type name, so moving or renaming Manager changes them too.
    EXPECT_EQ(capture.Count("Singleton instantiated of type Kestrow::Framework::Utility::"
                            "(anonymous namespace)::Manager",
                            engine::LogLevel::Warning),
              1u);
    EXPECT_EQ(first.gameObject().name(),
              "SingletonKestrow::Framework::Utility::(anonymous namespace)::Manager");
    EXPECT_EQ(first.gameObject().parent(), nullptr);
    EXPECT_TRUE(first.gameObject().survivesSceneChange());
    EXPECT_EQ(engine().roots().size(), 1u);
}

TEST_F(SingletonTest, FirstComponentInTheSceneIsTheInstanceAndTheSecondIsNeverInitialised) {
    engine::LogCapture capture;
    Manager& first = engine().CreateGameObject("First").AddComponent<Manager>();
    Manager& second = engine().CreateGameObject("Second").AddComponent<Manager>();

    EXPECT_EQ(&Manager::Instance(), &first);
    EXPECT_EQ(first.ownInitialisations, 1);
    EXPECT_EQ(second.ownInitialisations, 0);
    // A surplus component is ignored, not removed: it stays in the scene and its AwakeSingleton is
    // not called.
    EXPECT_FALSE(second.destroyRequested());
    EXPECT_FALSE(capture.Contains("Singleton instantiated"));
    EXPECT_TRUE(first.gameObject().survivesSceneChange());
}

TEST_F(SingletonTest, ChildInstanceDoesNotMakeItsObjectSurviveSceneChanges) {
    engine::GameObject& root = engine().CreateGameObject("Managers");
    Manager& child = engine().CreateGameObject("Manager", &root).AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &child);
    // In contrast to an instance on a root object, neither the child nor the root above it is
    // marked to survive.
    EXPECT_FALSE(root.survivesSceneChange());
    EXPECT_FALSE(child.gameObject().survivesSceneChange());
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsAbsent) {
    Manager& first = Manager::Instance();
    engine::Destroy(first.gameObject());
    EXPECT_TRUE(Manager::InstanceExists()) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_FALSE(Manager::InstanceExists());

    Manager& replacement = Manager::Instance();
    EXPECT_TRUE(Manager::InstanceExists());
    // One call on the new object and two in the total: the replacement is set up in its own right.
    EXPECT_EQ(replacement.ownInitialisations, 1);
    EXPECT_EQ(Manager::initialised, 2);
}

TEST_F(SingletonTest, InstanceOnAnInactiveObjectWaitsForActivation) {
    engine::GameObject& object = engine().CreateGameObject("Asleep");
    object.SetActive(false);
    Manager& asleep = object.AddComponent<Manager>();
    EXPECT_FALSE(Manager::InstanceExists()) << "registration happens when the component wakes";
    object.SetActive(true);
    EXPECT_EQ(&Manager::Instance(), &asleep);
    EXPECT_EQ(asleep.ownInitialisations, 1);
}

TEST_F(SingletonTest, InstanceAskedForDuringASceneBuildIsInitialisedOnce) {
    Manager* built = nullptr;
    // The builder runs inside LoadScene, so Instance() creates its object while the scene is still
    // being built. The later call must find that same component, set up a single time.
    engine().RegisterScene("Menu", [&] { built = &Manager::Instance(); });
    ASSERT_TRUE(engine().LoadScene("Menu"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(&Manager::Instance(), built);
    EXPECT_EQ(built->ownInitialisations, 1);
}

TEST(SingletonAcrossEngines, InstanceOfAnEngineThatWasTornDownIsGone) {
    {
        // The inner scope ends this engine, and the manager with it, before the second one is
        // built. An instance still reported afterwards would be a dangling one.
        engine::Engine first(std::make_unique<engine::ManualClock>());
        Manager::Instance();
        ASSERT_TRUE(Manager::InstanceExists());
    }
    engine::Engine second(std::make_unique<engine::ManualClock>());
    EXPECT_FALSE(Manager::InstanceExists());
}

}  // namespace
}  // namespace Kestrow::Framework::Utility
