/*
 * Checks reading and writing a material colour by property name, and handing out a private copy of
 * a shared material. The colour test runs a table in which a property that is unset or holds all
 * zeroes reads as opaque black and ignores writes. The copy test puts one shared material on two
 * renderers and asks for a copy with different target objects, checking which renderer, if any,
 * ends up holding it.
 */
#include <memory>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/animation/MaterialColorHelper.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Animation {
namespace {

using engine::render::Material;

TEST(MaterialColorHelperTest, APropertyReadingTransparentBlackIsLeftAlone) {
    struct Case {
        const char* name;
        bool set;
        glm::vec4 stored;
        glm::vec4 read;
        bool written;
    };
    // The last two rows expect the same result because a stored (0, 0, 0, 0) is treated like an
    // unset property: both read as (0, 0, 0, 1) and then ignore the write. Opaque black differs
    // only in its alpha, and that is enough for the write of (0.1, 0.2, 0.3, 0.4) to take.
    const Case cases[] = {
        {"a colour", true, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}, true},
        {"opaque black", true, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, true},
        {"missing", false, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, false},
        {"transparent black", true, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material material;
        if (c.set) {
            material.SetColor("_Color", c.stored);
        }
        EXPECT_EQ(MaterialColorHelper::GetColor(&material, "_Color"), c.read);
        MaterialColorHelper::SetColor(&material, 0.1f, 0.2f, 0.3f, 0.4f, "_Color");
        // Read straight from the material, since the helper would show the zeroes left by a
        // skipped write as opaque black.
        EXPECT_EQ(material.GetColor("_Color"),
                  c.written ? glm::vec4(0.1f, 0.2f, 0.3f, 0.4f) : glm::vec4(0.0f));
    }
    EXPECT_EQ(MaterialColorHelper::GetColor(nullptr, "_Color"), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    MaterialColorHelper::SetColor(nullptr, 1.0f, 1.0f, 1.0f, 1.0f, "_Color");
}

class TempMaterialTest : public testsupport::EngineFixture {};

TEST_F(TempMaterialTest, ACopyGoesOnTheRendererItIsMeantFor) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
    engine::GameObject& own = engine::CreateGameObject("Own");
    auto& ownRenderer = own.AddComponent<engine::render::MeshRenderer>();
    ownRenderer.SetSharedMaterial(shared);
    engine::GameObject& other = engine::CreateGameObject("Other");
    auto& otherRenderer = other.AddComponent<engine::render::MeshRenderer>();
    otherRenderer.SetSharedMaterial(shared);
    engine::GameObject& bare = engine::CreateGameObject("Bare");

    struct Case {
        const char* name;
        bool withRenderer;
        engine::GameObject* object;
        // Null when the copy is returned but put on neither renderer.
        engine::render::MeshRenderer* installedOn;
    };
    const Case cases[] = {
        {"the description's renderer", true, nullptr, &ownRenderer},
        {"the given object's renderer", true, &other, &otherRenderer},
        {"a given object without one", true, &bare, nullptr},
        {"no renderer at all", false, &other, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have left its copy on a renderer, so both go back to the shared
        // material first.
        ownRenderer.SetSharedMaterial(shared);
        otherRenderer.SetSharedMaterial(shared);
        KestrowAnimationWrapper wrapper;
        if (c.withRenderer) {
            wrapper.renderer = &ownRenderer;
        }
        const auto copy = MaterialColorHelper::GetTempMaterial(wrapper, shared, c.object);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, shared);
        EXPECT_NE(copy->id(), shared->id());
        EXPECT_EQ(copy->GetColor("_Color"), shared->GetColor("_Color"));
        EXPECT_EQ(wrapper.tempMaterial, copy);
        for (engine::render::MeshRenderer* renderer : {&ownRenderer, &otherRenderer}) {
            // Compares two truths: the renderer named by the row must hold the copy and the other
            // must not. With a null target neither may.
            EXPECT_EQ(renderer->sharedMaterial() == copy, renderer == c.installedOn);
        }
    }
    KestrowAnimationWrapper wrapper;
    EXPECT_EQ(MaterialColorHelper::GetTempMaterial(wrapper, nullptr), nullptr);
}

}  // namespace
}  // namespace Kestrow::Framework::Animation
