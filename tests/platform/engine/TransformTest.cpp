/*
 * Checks how local position, rotation and scale combine through parents into world values, and how
 * setting world values solves back to local ones. The fixture makes one parent and one child,
 * placed so that results can be worked out by hand; most tests start from that pair. Others cover
 * looking at a target, moving in either space, and listeners, with objects of their own. Changes
 * to the hierarchy are also checked for their effects on sibling order, on path lookup and on
 * whether components are awake and enabled.
 */
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using testsupport::EngineFixture;
using testsupport::ProbeComponent;
using testsupport::ProbeEvent;

constexpr float kTolerance = 1e-4f;

// Copies each argument once, so an expression is not evaluated again for every axis, and do/while
// makes the whole a single statement. A braced value must stand inside parentheses, as in
// glm::vec3(1, 0, 0), because the preprocessor splits arguments at bare commas.
#define EXPECT_VEC3_NEAR(actual, expected)                      \
    do {                                                        \
        const glm::vec3 a_ = (actual);                          \
        const glm::vec3 e_ = (expected);                        \
        EXPECT_NEAR(a_.x, e_.x, kTolerance) << #actual << " x"; \
        EXPECT_NEAR(a_.y, e_.y, kTolerance) << #actual << " y"; \
        EXPECT_NEAR(a_.z, e_.z, kTolerance) << #actual << " z"; \
    } while (false)

class TransformTest : public EngineFixture {
  protected:
    // parent at (10, 0, 0), yawed 90, scaled 2; child at local (0, 0, 1).
    void SetUp() override {
        parent = &engine().CreateGameObject("parent");
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale(glm::vec3(2.0f));
        child = &engine().CreateGameObject("child", parent);
        child->transform().SetLocalPosition({0, 0, 1});
    }

    // Both are set by SetUp before each test body; the objects are made through the engine and are
    // not deleted here.
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParent) {
    Transform& t = child->transform();
    // Forward of the yawed parent is +x; scaled 2.
    EXPECT_VEC3_NEAR(t.position(), glm::vec3(12, 0, 0));
    // Directions stay at length 1 whatever the parent's scale.
    EXPECT_VEC3_NEAR(t.forward(), glm::vec3(1, 0, 0));
    // Right is local +x, which a yaw of 90 turns onto -z.
    EXPECT_VEC3_NEAR(t.right(), glm::vec3(0, 0, -1));
    // The child's own scale of 1 times the parent's 2.
    EXPECT_VEC3_NEAR(t.lossyScale(), glm::vec3(2.0f));
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, kTolerance);
    EXPECT_NEAR(t.localEulerAngles().y, 0.0f, kTolerance);
    // The w of 1 lets the matrix's translation count, so the child's origin must land where
    // position() says.
    const glm::vec4 viaMatrix = t.localToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_VEC3_NEAR(glm::vec3(viaMatrix), glm::vec3(12, 0, 0));
}

TEST_F(TransformTest, SettingWorldValuesSolvesTheLocalOnes) {
    Transform& t = child->transform();
    t.SetPosition({10, 4, -3});
    EXPECT_VEC3_NEAR(t.position(), glm::vec3(10, 4, -3));
    // Worked backwards: the offset from the parent is (0, 4, -3), undoing the yaw makes it (3, 4,
    // 0), and dividing by the scale of 2 gives (1.5, 2, 0).
    EXPECT_VEC3_NEAR(t.localPosition(), glm::vec3(1.5f, 2.0f, 0.0f));
    t.SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(t.eulerAngles().y, 180.0f, kTolerance);
    // 180 in the world less the parent's 90.
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, kTolerance);
}

TEST_F(TransformTest, PointsRoundTripBetweenSpaces) {
    const Transform& t = child->transform();
    for (const glm::vec3 point : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-5, 0.5f, 7)}) {
        EXPECT_VEC3_NEAR(t.InverseTransformPoint(t.TransformPoint(point)), point);
    }
    // A direction is rotated only, while a vector is scaled by the parent's 2 as well. Neither
    // takes in the position, unlike a point.
    EXPECT_VEC3_NEAR(t.TransformDirection({0, 0, 1}), glm::vec3(1, 0, 0));
    EXPECT_VEC3_NEAR(t.TransformVector({0, 0, 1}), glm::vec3(2, 0, 0));
}

TEST_F(TransformTest, LocalYawReadsInZeroTo360) {
    // Readings wrap by whole turns into one circle: -90 + 360 = 270 and 370 - 360 = 10.
    const struct {
        float set;
        float read;
    } cases[] = {{0, 0}, {90, 90}, {-90, 270}, {270, 270}, {370, 10}, {-360, 0}};
    for (const auto& c : cases) {
        child->transform().SetLocalEulerAngles({0, c.set, 0});
        const float yaw = child->transform().localEulerAngles().y;
        // Rounding can turn a yaw of 0 into something like 359.9999, the same angle but almost 360
        // away as a number, so a difference of nearly a full turn passes too.
        EXPECT_TRUE(std::abs(yaw - c.read) < 1e-3f || std::abs(yaw - c.read) > 359.99f)
            << "set " << c.set << " read " << yaw;
        EXPECT_GE(yaw, 0.0f);
        EXPECT_LT(yaw, 360.0f);
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesUnlessAskedNotTo) {
    Transform& t = child->transform();
    // By default the world values are kept, so for the new root they become the local ones:
    // position (12, 0, 0), scale 2 and yaw 90.
    t.SetParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_VEC3_NEAR(t.position(), glm::vec3(12, 0, 0));
    EXPECT_VEC3_NEAR(t.localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, kTolerance);
    ASSERT_EQ(engine().roots().size(), 2u);

    // With false, the local values are kept instead, and the same numbers now mean another place
    // in the world.
    t.SetParent(&parent->transform(), false);
    EXPECT_VEC3_NEAR(t.localPosition(), glm::vec3(12, 0, 0));
    // (12, 0, 0) in the parent: scaled to 24, yawed onto -z, moved by the parent's x 10.
    EXPECT_VEC3_NEAR(t.position(), glm::vec3(10, 0, -24));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeReordered) {
    GameObject& second = engine().CreateGameObject("second", parent);
    GameObject& third = engine().CreateGameObject("third", parent);
    Transform& p = parent->transform();
    ASSERT_EQ(p.childCount(), 3u);
    EXPECT_EQ(p.GetChild(0), &child->transform());
    EXPECT_EQ(p.GetChild(2), &third.transform());

    // The order goes from child, second, third to third, child, second. Moving child last then
    // gives third, second, child.
    third.transform().SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &third.transform());
    EXPECT_EQ(p.GetChild(1), &child->transform());
    EXPECT_EQ(third.transform().GetSiblingIndex(), 0u);
    child->transform().SetAsLastSibling();
    EXPECT_EQ(p.GetChild(2), &child->transform());
    // An index past the end is clamped to the last place, here 2, so the order ends as third,
    // child, second.
    second.transform().SetSiblingIndex(99);
    EXPECT_EQ(p.GetChild(2), &second.transform());

    EXPECT_EQ(p.Find("third"), &third.transform());
    EXPECT_EQ(p.Find("missing"), nullptr);
}

TEST_F(TransformTest, FindFollowsAPathOfChildren) {
    GameObject& button = engine().CreateGameObject("Button", child);
    // Each slash goes down one level. The path starts at the children, so the name of the
    // transform being searched is not part of it.
    EXPECT_EQ(parent->transform().Find("child/Button"), &button.transform());
    // The first part matches, but a path that breaks off further down still gives null.
    EXPECT_EQ(parent->transform().Find("child/Nope"), nullptr);
    EXPECT_EQ(&button.transform().root(), &parent->transform());
    EXPECT_TRUE(button.transform().IsChildOf(parent->transform()));
    EXPECT_FALSE(parent->transform().IsChildOf(button.transform()));
}

TEST_F(TransformTest, ParentingUnderItsOwnDescendantIsRefused) {
    engine::LogCapture capture;
    // Either call would close a loop, and a walk up the parents would then never end. A refusal
    // leaves the links as they were and logs one error, so the two attempts make two.
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    parent->transform().SetParent(&parent->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(capture.Count("SetParent", engine::LogLevel::Error), 2u);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesAndBack) {
    ProbeComponent& probe = AddProbe(*child, "child");
    GameObject& shelf = engine().CreateGameObject("shelf");
    shelf.SetActive(false);
    // Drops the calls recorded while the probe was added, so the list below shows what the move
    // alone causes. The probe's own count is not cleared: the 2 at the end is the first enabling
    // plus the one on the way back.
    log.Clear();

    child->transform().SetParent(&shelf.transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(log.EventsOf("child"), (std::vector<std::string>{"OnDisable"}));

    child->transform().SetParent(&parent->transform());
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(probe.count(ProbeEvent::OnEnable), 2);
}

TEST_F(TransformTest, AnObjectMadeUnderAnInactiveParentWakesWithIt) {
    parent->SetActive(false);
    GameObject& late = engine().CreateGameObject("late", parent);
    // The object itself was never switched off; its inactive parent is enough to hold Awake back
    // until the parent is activated.
    ProbeComponent& probe = AddProbe(late, "late");
    EXPECT_FALSE(late.activeInHierarchy());
    EXPECT_EQ(probe.count(ProbeEvent::Awake), 0);
    parent->SetActive(true);
    EXPECT_EQ(probe.count(ProbeEvent::Awake), 1);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    Transform& t = engine().CreateGameObject("eye").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt({5, 0, 0});
    EXPECT_VEC3_NEAR(t.forward(), glm::vec3(1, 0, 0));
    EXPECT_VEC3_NEAR(t.up(), glm::vec3(0, 1, 0));
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, kTolerance);
    // Almost straight down, forward is nearly parallel to the world's up axis, where a cross
    // product of the two nearly vanishes and the sideways axis is poorly defined. So only the
    // downward part is checked, with a looser tolerance.
    t.LookAt({0, -3, 0.0001f});
    EXPECT_NEAR(t.forward().y, -1.0f, 1e-3f);
}

TEST_F(TransformTest, TranslateAndRotateInSelfAndWorldSpace) {
    Transform& t = engine().CreateGameObject("mover").transform();
    t.SetLocalEulerAngles({0, 90, 0});
    // Self space is the default: the object's +z, yawed by 90, is the world's +x. The same vector
    // given in world space moves it along z instead.
    t.Translate({0, 0, 1});
    EXPECT_VEC3_NEAR(t.position(), glm::vec3(1, 0, 0));
    t.Translate({0, 0, 1}, engine::Space::World);
    EXPECT_VEC3_NEAR(t.position(), glm::vec3(1, 0, 1));
    // Both turns are about the upright axis, so the yaws simply add up: 90 + 90 = 180, then 180 -
    // 45 = 135.
    t.Rotate({0, 90, 0});
    EXPECT_NEAR(t.localEulerAngles().y, 180.0f, kTolerance);
    t.Rotate({0, -45, 0}, engine::Space::World);
    EXPECT_NEAR(t.localEulerAngles().y, 135.0f, kTolerance);
}

// Counts what it hears; a physics body keeps itself in step with its transform this way.
class CountingListener final : public Transform::Listener {
  public:
    void OnTransformChanged() noexcept override { ++heard; }
    int heard = 0;
};

TEST_F(TransformTest, ListenersHearEveryChangeOfTheirTransformOrItsParents) {
    // The flags fix whether a listener is told of a change, not how often, since the checks
    // compare with heard > 0. The lambdas capture nothing, which is what lets them convert to a
    // plain function pointer.
    struct Case {
        const char* name;
        void (*change)(Transform& parent, Transform& child, Transform& other);
        bool parentHears;
        bool childHears;
    };
    const Case cases[] = {
        {"child moved",
         [](Transform&, Transform& c, Transform&) {
             c.SetLocalPosition({1, 2, 3});
         },
         false, true},
        {"child moved in the world",
         [](Transform&, Transform& c, Transform&) {
             c.SetPosition({1, 2, 3});
         },
         false, true},
        {"child scaled",
         [](Transform&, Transform& c, Transform&) {
             c.SetLocalScale({3, 3, 3});
         },
         false, true},
        {"parent moved",
         [](Transform& p, Transform&, Transform&) {
             p.Translate({0, 1, 0});
         },
         true, true},
        {"parent turned",
         [](Transform& p, Transform&, Transform&) {
             p.Rotate({0, 10, 0});
         },
         true, true},
        {"parent turned in the world",
         [](Transform& p, Transform&, Transform&) {
             p.SetEulerAngles({0, 30, 0});
         },
         true, true},
        {"parent aimed",
         [](Transform& p, Transform&, Transform&) {
             p.LookAt({0, 0, 50});
         },
         true, true},
        {"child moved to another parent",
         [](Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }, false, true},
        {"child made a root", [](Transform&, Transform& c, Transform&) { c.SetParent(nullptr); },
         false, true},
        {"another object moved",
         [](Transform&, Transform&, Transform& o) {
             o.SetLocalPosition({5, 5, 5});
         },
         false, false},
        {"reads only",
         [](Transform& p, Transform& c, Transform&) {
             (void)p.position();
             (void)c.localToWorldMatrix();
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because the changes move and reparent them.
        GameObject& p = engine().CreateGameObject("p");
        GameObject& k = engine().CreateGameObject("k", &p);
        GameObject& o = engine().CreateGameObject("o");
        CountingListener parentListener;
        CountingListener childListener;
        CountingListener secondChildListener;
        p.transform().AddListener(parentListener);
        k.transform().AddListener(childListener);
        k.transform().AddListener(secondChildListener);

        // The listeners join after the objects are created and parented, so their counts hold the
        // effect of this change alone.
        c.change(p.transform(), k.transform(), o.transform());
        EXPECT_EQ(parentListener.heard > 0, c.parentHears);
        EXPECT_EQ(childListener.heard > 0, c.childHears);
        EXPECT_EQ(secondChildListener.heard, childListener.heard) << "every listener hears";

        k.transform().RemoveListener(childListener);
        const int before = secondChildListener.heard;
        p.transform().Translate({0, 0, 1});
        // In two of the cases the child has left this parent, so the parent's move no longer
        // reaches it. Moving the child itself makes sure that secondChildListener has something to
        // hear in every case.
        k.transform().Translate({0, 0, 1});
        EXPECT_EQ(childListener.heard > 0, c.childHears) << "a removed listener hears no more";
        EXPECT_GT(secondChildListener.heard, before);
        // The transforms call the very listeners that were registered, and these are locals of the
        // loop body, so they are taken off before the round ends.
        p.transform().RemoveListener(parentListener);
        k.transform().RemoveListener(secondChildListener);
        // Goes first, as it may by now hang under either of the other two or be a root.
        engine::Destroy(k);
        engine::Destroy(o);
        engine::Destroy(p);
        Frame();
    }
}

}  // namespace
