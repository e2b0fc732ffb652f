/*
 * Checks the number, scene and animation helpers of ExtensionMethods against small tables and one
 * hand-built object tree. The position cases are a plain test because they need no engine; the
 * others run on EngineFixture since they create game objects. The fixture's helpers turn the
 * returned pointers into object names, so an expected order reads as a list of strings. The
 * duration cases describe their animators by index, and the test builds the real components from
 * that description before it measures the first one.
 */
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimator.h"
#include "framework/utility/ExtensionMethods.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Utility {
namespace {

using Animation::KestrowAnimationWrapper;
using Animation::KestrowAnimator;

TEST(ExtensionMethodsTest, EqualPositionAllowsATenThousandthOnEveryAxis) {
    struct Case {
        float a;
        float b;
        bool equal;
    };
    // The gaps lie on both sides of 0.0001: 0.00005 and 0.00009 count as equal, 0.0002 does not.
    // The larger value comes second in some pairs and first in others, so a comparison without the
    // absolute value would fail on one of the two unequal pairs.
    const Case cases[] = {
        {1.0f, 1.0f, true},       {1.0f, 1.00005f, true},  {1.0f, 1.0002f, false},
        {-3.0f, -3.00009f, true}, {0.0f, -0.0002f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " " + testing::PrintToString(c.b));
        EXPECT_EQ(ExtensionMethods::EqualPosition(c.a, c.b), c.equal);
        // The same pair is reused as y of a vec2 and as x and z of a vec3. The remaining axes
        // match exactly, so the pair alone decides the result.
        EXPECT_EQ(ExtensionMethods::EqualPosition(glm::vec2(0.0f, c.a), glm::vec2(0.0f, c.b)),
                  c.equal);
        EXPECT_EQ(
            ExtensionMethods::EqualPosition(glm::vec3(c.a, 2.0f, 0.0f), glm::vec3(c.b, 2.0f, 0.0f)),
            c.equal);
        EXPECT_EQ(
            ExtensionMethods::EqualPosition(glm::vec3(5.0f, 2.0f, c.a), glm::vec3(5.0f, 2.0f, c.b)),
            c.equal);
    }
}

class ExtensionMethodsSceneTest : public testsupport::EngineFixture {
  protected:
    static std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
        std::vector<std::string> names;
        for (const engine::GameObject* object : objects) {
            names.push_back(object->name());
        }
        return names;
    }

    // T needs a gameObject() accessor. The name is that of the object carrying the component, so
    // two matching components on one object would list it twice.
    template <typename T>
    static std::vector<std::string> Owners(const std::vector<T*>& components) {
        std::vector<std::string> names;
        for (const T* component : components) {
            names.push_back(component->gameObject().name());
        }
        return names;
    }
};

// All helpers search the same tree, so the expected lists differ only by which objects carry the
// component. Depth first puts A1 before B; a breadth-first walk would give A, B, C, A1, B1.
TEST_F(ExtensionMethodsSceneTest, ChildSearchesGoDepthFirstBelowTheParent) {
    // Panel
    //   A (image, text)
    //     A1 (raw image, renderer)
    //   B (text, inactive)
    //     B1 (image, renderer without a material)
    //   C (renderer)
    engine::GameObject& panel = engine::CreateGameObject("Panel");
    panel.AddComponent<engine::ui::Image>();
    engine::GameObject& a = engine::CreateGameObject("A", &panel);
    a.AddComponent<engine::ui::Image>();
    a.AddComponent<engine::ui::Text>();
    engine::GameObject& a1 = engine::CreateGameObject("A1", &a);
    a1.AddComponent<engine::ui::RawImage>();
    auto firstMaterial = std::make_shared<engine::render::Material>();
    a1.AddComponent<engine::render::MeshRenderer>().SetSharedMaterial(firstMaterial);
    engine::GameObject& b = engine::CreateGameObject("B", &panel);
    b.AddComponent<engine::ui::Text>();
    // B is switched off, yet B and the B1 created below it are expected in the results: inactive
    // branches are searched like active ones.
    b.SetActive(false);
    engine::GameObject& b1 = engine::CreateGameObject("B1", &b);
    b1.AddComponent<engine::ui::Image>();
    // No material is set here, so three renderers yield only two materials; the empty one must be
    // left out, not returned as a null entry.
    b1.AddComponent<engine::render::MeshRenderer>();
    engine::GameObject& c = engine::CreateGameObject("C", &panel);
    auto secondMaterial = std::make_shared<engine::render::Material>();
    c.AddComponent<engine::render::MeshRenderer>().SetSharedMaterial(secondMaterial);

    EXPECT_EQ(Names(ExtensionMethods::GetChildren(panel)),
              (std::vector<std::string>{"A", "A1", "B", "B1", "C"}));
    EXPECT_EQ(Owners(ExtensionMethods::GetChildImages(panel)),
              (std::vector<std::string>{"A", "B1"}))
        << "the parent's own image is not its child's";
    EXPECT_EQ(Owners(ExtensionMethods::GetChildTexts(panel)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Owners(ExtensionMethods::GetChildRawImages(panel)), (std::vector<std::string>{"A1"}));
    // Shared pointers compare by address, so the very materials set above have to come back, in
    // tree order.
    EXPECT_EQ(
        ExtensionMethods::GetChildMaterials(panel),
        (std::vector<std::shared_ptr<engine::render::Material>>{firstMaterial, secondMaterial}));
    // C carries a renderer but has no children: the object asked about is never part of its own
    // result.
    EXPECT_TRUE(ExtensionMethods::GetChildren(c).empty());
}

TEST_F(ExtensionMethodsSceneTest, TotalDurationCoversWhatAnAnimatorStartsAndChainsOn) {
    // Each animator by (duration, delay); `starts` and `finishes` index other animators.
    struct Planned {
        float duration;
        float delay;
        std::vector<int> starts;
        std::vector<int> finishes;
    };
    struct Case {
        const char* name;
        std::vector<Planned> animators;  // the first is measured
        float withDelay;
        float withoutDelay;
    };
    // The flag drops only the measured animator's own delay. In "one after", 0.2 + 0.5 + 0.1 + 0.3
    // gives 1.1 with it and 0.9 without. In "the longest branch" two paths tie: the second
    // animator runs 2.5 alongside, and 1.0 + 0.5 + 1.0 through the last one is 2.5 as well.
    const Case cases[] = {
        {"alone", {{0.5f, 0.25f, {}, {}}}, 0.75f, 0.5f},
        {"a longer one alongside", {{0.5f, 0.0f, {1}, {}}, {0.3f, 0.4f, {}, {}}}, 0.7f, 0.7f},
        {"a shorter one alongside", {{0.5f, 0.1f, {1}, {}}, {0.2f, 0.1f, {}, {}}}, 0.6f, 0.5f},
        {"one after", {{0.5f, 0.2f, {}, {1}}, {0.3f, 0.1f, {}, {}}}, 1.1f, 0.9f},
        {"the longest branch",
         {{1.0f, 0.0f, {1}, {2, 3}},
          {2.5f, 0.0f, {}, {}},
          {0.5f, 0.0f, {}, {}},
          {1.0f, 0.5f, {}, {}}},
         2.5f,
         2.5f},
        {"a chain",
         {{0.5f, 0.0f, {}, {1}}, {0.5f, 0.0f, {}, {2}}, {0.5f, 0.5f, {}, {}}},
         2.0f,
         2.0f},
        {"a ring ends where it repeats",
         {{0.5f, 0.0f, {}, {1}}, {0.25f, 0.0f, {}, {0}}},
         0.75f,
         0.75f},
        {"itself alongside", {{0.5f, 0.0f, {0}, {}}}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KestrowAnimator*> animators;
        for (const Planned& planned : c.animators) {
            KestrowAnimationWrapper wrapper;
            wrapper.duration = planned.duration;
            wrapper.startDelay = planned.delay;
            animators.push_back(&engine::CreateGameObject("Animated")
                                     .AddComponent<KestrowAnimator>(std::move(wrapper)));
        }
        // Linking is a second pass because an index may point forward, back or at the animator
        // itself, so every component must exist before the first link is made.
        for (std::size_t i = 0; i < c.animators.size(); ++i) {
            for (const int started : c.animators[i].starts) {
                animators[i]->animationWrapper.StartAnimations.emplace_back(
                    animators[static_cast<std::size_t>(started)]);
            }
            for (const int finished : c.animators[i].finishes) {
                animators[i]->animationWrapper.FinishAnimations.emplace_back(
                    animators[static_cast<std::size_t>(finished)]);
            }
        }
        // Getting past these calls also shows that the ring and the animator starting itself end,
        // instead of recursing for ever.
        EXPECT_FLOAT_EQ(ExtensionMethods::TotalDuration(*animators[0], true), c.withDelay);
        EXPECT_FLOAT_EQ(ExtensionMethods::TotalDuration(*animators[0], false), c.withoutDelay);
    }
}

}  // namespace
}  // namespace Kestrow::Framework::Utility
