/*
 * Checks how object trees are built from templates and how scenes replace one another. A template
 * or scene is registered as a builder function, and the tests compare what the builder set with
 * what the components saw when they woke. The first group covers instantiating under active,
 * inactive and missing parents; the second covers loading at once, during a frame and in the
 * background. Outside a frame LoadScene acts immediately, while a load asked for from an Update
 * waits until that frame's passes are over. Refused requests are checked through the captured log
 * as well as the result.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/math/EulerAngles.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;
using Lines = std::vector<std::string>;

// Remembers the value its builder set when it woke.
class Tuned : public engine::Component {
  public:
    float speed = 0.0f;
    // Starts at -1 to tell two failures apart: -1 means Awake has not run, and 0 would mean it ran
    // before the builder had set speed.
    float speedAtAwake = -1.0f;
    void Awake() override { speedAtAwake = speed; }
};

class SceneTest : public EngineFixture {
  protected:
    void SetUp() override {
        // The builder runs for each copy. The parent may be null, in which case the copy becomes a
        // root.
        bar = engine().RegisterTemplate("Bar", [this](GameObject* parent) -> GameObject& {
            GameObject& root = engine::CreateGameObject("Bar", parent);
            // The speed is set only after AddComponent has returned, so a component that woke on
            // being added would record 0. Waking has to wait until the builder has returned the
            // finished tree.
            root.AddComponent<Tuned>().speed = 3.0f;
            GameObject& cap = engine::CreateGameObject("Cap", &root);
            AddProbe(cap, "cap");
            return root;
        });
    }

    std::shared_ptr<const engine::SceneTemplate> bar;
};

TEST_F(SceneTest, InstantiateBuildsTheTreeAndWakesItWhenComplete) {
    GameObject& holder = engine().CreateGameObject("holder");
    GameObject& copy = engine::Instantiate(*bar, &holder);
    EXPECT_EQ(copy.name(), "Bar");
    EXPECT_EQ(copy.parent(), &holder);
    ASSERT_EQ(copy.transform().childCount(), 1u);
    EXPECT_FLOAT_EQ(copy.GetComponent<Tuned>()->speedAtAwake, 3.0f);
    // Only the cap holds a probe, so Tuned leaves no line here. Start is missing because no frame
    // has run yet.
    EXPECT_EQ(log.entries(), (Lines{"cap.Awake", "cap.OnEnable"}));

    // Looking up by name gives a pointer, since the name may be unknown; instantiating from a
    // template object gives a reference.
    GameObject* byName = engine::Instantiate("Bar");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->parent(), nullptr);
    EXPECT_EQ(engine().FindTemplate("Bar"), bar);
}

TEST_F(SceneTest, UnknownTemplateLogsAndGivesNothing) {
    engine::LogCapture capture;
    EXPECT_EQ(engine::Instantiate("Nope"), nullptr);
    EXPECT_EQ(engine().FindTemplate("Nope"), nullptr);
    EXPECT_EQ(capture.Count("no template named 'Nope'", engine::LogLevel::Error), 1u);
}

TEST_F(SceneTest, InstantiatedUnderAnInactiveParentWakesOnActivation) {
    GameObject& shelf = engine().CreateGameObject("shelf");
    shelf.SetActive(false);
    GameObject& copy = engine::Instantiate(*bar, &shelf);
    // Neither Awake nor OnEnable has run on the cap, although the tree is already complete under
    // the inactive shelf.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FLOAT_EQ(copy.GetComponent<Tuned>()->speedAtAwake, -1.0f);
    shelf.SetActive(true);
    EXPECT_FLOAT_EQ(copy.GetComponent<Tuned>()->speedAtAwake, 3.0f);
}

TEST_F(SceneTest, InstantiateInactiveKeepsTheCopyAsleep) {
    GameObject& copy = engine().InstantiateInactive(*bar);
    EXPECT_FALSE(copy.activeSelf());
    // A whole frame passes to show that the copy is not woken by the frame itself, only by
    // SetActive.
    Frame();
    EXPECT_TRUE(log.entries().empty());
    copy.SetActive(true);
    EXPECT_EQ(log.entries(), (Lines{"cap.Awake", "cap.OnEnable"}));
}

TEST_F(SceneTest, InstantiateAtAPoseSetsItBeforeWaking) {
    GameObject& copy = engine().Instantiate(*bar, {1, 2, 3}, engine::EulerToQuaternion({0, 90, 0}));
    EXPECT_FLOAT_EQ(copy.transform().position().y, 2.0f);
    // The angle goes through a quaternion and back, so it is compared with a small tolerance.
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90.0f, 1e-4f);
}

TEST_F(SceneTest, TemplatesInstantiatedFromAwakeWakeToo) {
    GameObject* spawned = nullptr;
    const auto nest = engine().RegisterTemplate("Nest", [&](GameObject* parent) -> GameObject& {
        GameObject& root = engine::CreateGameObject("Nest", parent);
        ProbeComponent& inner = AddProbe(root, "nest");
        // This instantiation begins while the outer tree is being woken. The inner copy must still
        // be complete before its own Awake, which the speed of 3 below confirms.
        inner.On(ProbeEvent::Awake, [&] { spawned = &engine::Instantiate(*bar, &root); });
        return root;
    });
    engine::Instantiate(*nest);
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->GetComponent<Tuned>()->speedAtAwake, 3.0f);
    EXPECT_EQ(log.EventsOf("cap"), (Lines{"Awake", "OnEnable"}));
}

class SceneLoadTest : public EngineFixture {
  protected:
    void SetUp() override {
        engine().RegisterScene("Menu", [this] {
            CreateProbe("menu");
            // The child hangs under a root of its own, so this scene has two roots, menu and
            // menuRoot. Tests that count roots rely on that.
            CreateProbe("menuChild", &engine::CreateGameObject("menuRoot"));
        });
        engine().RegisterScene("Game", [this] { CreateProbe("game"); });
    }
};

TEST_F(SceneLoadTest, LoadingDestroysTheOldSceneButKeepsSurvivors) {
    ASSERT_TRUE(engine::LoadScene("Menu"));
    EXPECT_EQ(engine().activeSceneName(), "Menu");
    ProbeComponent& manager = CreateProbe("manager");
    // Kept by its root object; without this call the manager would be destroyed together with the
    // menu.
    engine::DontDestroyOnLoad(manager.gameObject());
    Frame();
    log.Clear();

    ASSERT_TRUE(engine::LoadScene("Game"));
    // The old scene is torn down completely before the first object of the new one wakes. The
    // manager has no line because nothing happened to it.
    EXPECT_EQ(log.entries(), (Lines{"menu.OnDisable", "menu.OnDestroy", "menuChild.OnDisable",
                                    "menuChild.OnDestroy", "game.Awake", "game.OnEnable"}));
    ASSERT_EQ(engine().roots().size(), 2u);
    // The survivor keeps its place ahead of the objects that the new scene adds.
    EXPECT_EQ(engine().roots()[0].get(), &manager.gameObject());
    EXPECT_EQ(engine().activeSceneName(), "Game");
}

TEST_F(SceneLoadTest, LoadDuringAFrameWaitsForItsEnd) {
    engine::LoadScene("Menu");
    ProbeComponent& menu = *engine::FindObjectOfType<ProbeComponent>();
    menu.On(ProbeEvent::Update, [] { engine::LoadScene("Game"); });
    log.Clear();
    Frame();
    // Both menu probes still get their LateUpdate, although the load was asked for earlier in the
    // same frame.
    EXPECT_EQ(log.Of("LateUpdate"), (Lines{"menu.LateUpdate", "menuChild.LateUpdate"}));
    // The new scene wakes at the end of this frame, but its Start and first passes come in the
    // next one.
    EXPECT_EQ(log.entries().back(), "game.OnEnable");
    EXPECT_EQ(engine().activeSceneName(), "Game");
    log.Clear();
    Frame();
    EXPECT_EQ(log.EventsOf("game"), (Lines{"Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndTheOldOneStays) {
    engine::LoadScene("Menu");
    engine::LogCapture capture;
    EXPECT_FALSE(engine::LoadScene("Nowhere"));
    EXPECT_EQ(capture.Count("no scene named 'Nowhere'", engine::LogLevel::Error), 1u);
    EXPECT_EQ(engine().activeSceneName(), "Menu");
    EXPECT_EQ(engine().roots().size(), 2u);
}

TEST_F(SceneLoadTest, DontDestroyOnLoadOnlyKeepsRoots) {
    GameObject& root = engine().CreateGameObject("root");
    GameObject& child = engine().CreateGameObject("child", &root);
    engine::LogCapture capture;
    engine::DontDestroyOnLoad(child);
    EXPECT_FALSE(child.survivesSceneChange());
    EXPECT_EQ(capture.Count("only works for root objects", engine::LogLevel::Warning), 1u);
    // The child was refused as a survivor and its root was not marked, so the load frees both and
    // this Ref turns empty.
    const engine::Ref<GameObject> ref = child;
    engine::LoadScene("Game");
    EXPECT_FALSE(ref);
}

TEST_F(SceneLoadTest, BackgroundLoadProgressesAndWaitsForActivation) {
    engine::LoadScene("Menu");
    auto operation = engine::LoadSceneAsync("Game");
    ASSERT_NE(operation, nullptr);
    operation->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(operation->progress(), 0.0f);
    std::vector<float> progress;
    // Two frames more than the loading needs, so the last readings show progress resting at its
    // limit while activation is held back.
    for (int i = 0; i < engine::SceneLoadOperation::kLoadingFrames + 2; ++i) {
        Frame();
        progress.push_back(operation->progress());
    }
    // Sorted means that progress does not fall from one frame to the next; equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), engine::SceneLoadOperation::kReadyProgress)
        << "exactly: waiting for \"below 0.9\" to end must end";
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(engine().activeSceneName(), "Menu");

    operation->SetAllowSceneActivation(true);
    // One frame is enough once activation is allowed, because the loading part has already
    // finished.
    Frame();
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->succeeded());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(engine().activeSceneName(), "Game");
    EXPECT_NE(engine::Find("game"), nullptr);
    EXPECT_EQ(engine::Find("menu"), nullptr);
}

TEST_F(SceneLoadTest, BackgroundLoadOfAnUnknownSceneEndsAtOnceAsAFailure) {
    engine::LogCapture capture;
    auto operation = engine::LoadSceneAsync("Nowhere");
    // No frame has run: the failure is known as soon as the call returns, and the caller still
    // gets an operation to ask.
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(operation->succeeded());
    EXPECT_EQ(capture.Count("no scene named 'Nowhere'", engine::LogLevel::Error), 1u);
}

}  // namespace
