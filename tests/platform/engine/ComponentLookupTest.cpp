/*
 * These tests pin down how components and objects are looked up in one small scene tree: on a
 * single object, downwards, upwards, across the whole scene and by name. Each test starts from the
 * tree that SetUp builds and compares results with the raw pointers it kept, so identity and order
 * are checked, not just presence. The inactive branch under `hidden` runs through nearly all of
 * them: lookups pass it over unless the call takes a flag and that flag is true.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using testsupport::EngineFixture;

class Shape : public Component {};
class Box : public Shape {};
class Ball : public Shape {};
class Light : public Component {};

// root (Box)
//   a (Ball, Box)
//     deep (Light)
//   hidden [inactive] (Light, Ball)
//     under (Box)
//   b
class ComponentLookupTest : public EngineFixture {
  protected:
    // Order matters here. A parent has to exist before its child can name it, and `a` gets its
    // Ball before its Box, which is what makes a lookup for the shared base Shape return the Ball.
    void SetUp() override {
        root = &engine().CreateGameObject("root");
        rootBox = &root->AddComponent<Box>();
        a = &engine().CreateGameObject("a", root);
        aBall = &a->AddComponent<Ball>();
        aBox = &a->AddComponent<Box>();
        deep = &engine().CreateGameObject("deep", a);
        deepLight = &deep->AddComponent<Light>();
        hidden = &engine().CreateGameObject("hidden", root);
        hiddenLight = &hidden->AddComponent<Light>();
        hidden->AddComponent<Ball>();
        under = &engine().CreateGameObject("under", hidden);
        under->AddComponent<Box>();
        // Only `hidden` is switched off, yet `under` counts as inactive too because its parent is.
        hidden->SetActive(false);
        b = &engine().CreateGameObject("b", root);
    }

    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* deep = nullptr;
    GameObject* hidden = nullptr;
    GameObject* under = nullptr;
    GameObject* b = nullptr;
    Box* rootBox = nullptr;
    Ball* aBall = nullptr;
    Box* aBox = nullptr;
    Light* deepLight = nullptr;
    Light* hiddenLight = nullptr;
};

TEST_F(ComponentLookupTest, GetComponentFindsTheFirstOfATypeOrItsDerived) {
    EXPECT_EQ(a->GetComponent<Ball>(), aBall);
    EXPECT_EQ(a->GetComponent<Box>(), aBox);
    EXPECT_EQ(a->GetComponent<Shape>(), aBall);
    EXPECT_EQ(a->GetComponent<Light>(), nullptr);
    // The list comes in the order the components were added, not grouped by type.
    EXPECT_EQ(a->GetComponents<Shape>(), (std::vector<Shape*>{aBall, aBox}));
    EXPECT_TRUE(b->GetComponents<Shape>().empty());
    // The same lookups from a component on the object.
    EXPECT_EQ(aBall->GetComponent<Box>(), aBox);
}

TEST_F(ComponentLookupTest, InChildrenSearchesDepthFirstAndSkipsInactiveUnlessAsked) {
    // `hidden` also carries a Light, but it is inactive, and `deep` comes before it in the walk.
    EXPECT_EQ(root->GetComponentInChildren<Light>(), deepLight);
    EXPECT_EQ(b->GetComponentInChildren<Light>(), nullptr);
    // Self first.
    EXPECT_EQ(root->GetComponentInChildren<Box>(), rootBox);

    const auto active = root->GetComponentsInChildren<Shape>();
    EXPECT_EQ(active.size(), 3u);  // root's box, a's ball and box
    const auto all = root->GetComponentsInChildren<Shape>(true);
    // The two extra shapes are the Ball on `hidden` and the Box on `under`: 3 + 2 = 5.
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(root->GetComponentsInChildren<Light>(true),
              (std::vector<Light*>{deepLight, hiddenLight}));

    // The object the search starts from gets no exemption: an inactive start is skipped like any
    // other.
    EXPECT_EQ(hidden->GetComponentInChildren<Light>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Light>(true), hiddenLight);
}

TEST_F(ComponentLookupTest, InParentWalksUpToTheRoot) {
    EXPECT_EQ(deep->GetComponentInParent<Box>(), aBox);
    EXPECT_EQ(deep->GetComponentInParent<Light>(), deepLight);
    EXPECT_EQ(b->GetComponentInParent<Box>(), rootBox);
    // The walk goes upwards only, so the lights below the root do not count.
    EXPECT_EQ(root->GetComponentInParent<Light>(), nullptr);
    // From inside an inactive branch only active objects answer, unless asked.
    EXPECT_EQ(under->GetComponentInParent<Ball>(), nullptr);
    EXPECT_NE(under->GetComponentInParent<Ball>(true), nullptr);
}

TEST_F(ComponentLookupTest, ComponentsWaitingForDestructionAreStillFound) {
    // Destroy only makes a request; the component stays attached until the frame has run. Code in
    // the same frame can therefore still find it.
    engine::Destroy(*aBall);
    EXPECT_EQ(a->GetComponent<Ball>(), aBall);
    Frame();
    EXPECT_EQ(a->GetComponent<Ball>(), nullptr);
    EXPECT_EQ(a->GetComponent<Shape>(), aBox);
}

TEST_F(ComponentLookupTest, SceneWideLookupsCoverEveryRoot) {
    GameObject& other = engine().CreateGameObject("other");
    Light& otherLight = other.AddComponent<Light>();
    EXPECT_EQ(engine::FindObjectOfType<Light>(), deepLight);
    EXPECT_EQ(engine::FindObjectsOfType<Light>(), (std::vector<Light*>{deepLight, &otherLight}));
    // The three are the lights on `deep`, `hidden` and `other`.
    EXPECT_EQ(engine::FindObjectsOfType<Light>(true).size(), 3u);
    EXPECT_EQ(engine::FindObjectsOfType<Ball>().size(), 1u);
    // Switching off one root takes its whole tree out of the plain lookups, which leaves the
    // second root to answer.
    root->SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Light>(), &otherLight);
    EXPECT_EQ(engine::FindObjectOfType<Ball>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Ball>(true), aBall);
}

TEST_F(ComponentLookupTest, FindAnswersActiveObjectsByNameOrPath) {
    EXPECT_EQ(engine::Find("deep"), deep);
    EXPECT_EQ(engine::Find("root"), root);
    EXPECT_EQ(engine::Find("hidden"), nullptr);
    EXPECT_EQ(engine::Find("under"), nullptr);
    EXPECT_EQ(engine::Find("nobody"), nullptr);
    EXPECT_EQ(engine::Find("root/a/deep"), deep);
    EXPECT_EQ(engine::Find("root/hidden/under"), nullptr);
    EXPECT_EQ(engine::Find("a/deep"), nullptr);  // a path starts at a root
    // Several objects of one name: the first depth first.
    GameObject& twin = engine().CreateGameObject("deep");
    // The twin is a root created later, so the walk reaches the one below `root` first.
    EXPECT_EQ(engine::Find("deep"), deep);
    // With its parent off, the first `deep` no longer counts as active and the name falls through
    // to the twin.
    a->SetActive(false);
    EXPECT_EQ(engine::Find("deep"), &twin);
}

}  // namespace
