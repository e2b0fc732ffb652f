/*
 * Checks the property store of a material and how mesh renderers share one. Properties are written
 * and read by name, absent ones read as zero, and each write moves a version number. A renderer
 * holds a shared material until material() is called on it, which swaps in a private copy; writes
 * to the shared one reach all its holders, while writes to the copy stay with that renderer.
 */
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace rendertest {
namespace {

using engine::render::Material;

TEST(MaterialTest, PropertiesAreSetAndReadByName) {
    struct Case {
        std::string name;
        glm::vec4 value;
    };
    const std::vector<Case> cases{
        {"_Color", {1, 0, 0, 1}},           {"_Color1", {0.9f, 0.8f, 0.7f, 1}},
        {"_Color2", {0.2f, 0.3f, 0.4f, 1}}, {"_UVOffset", {0.25f, 0, 0, 0}},
        {"_ColorAdditive", {1, 1, 1, 0}},   {"_TopColor", {0, 0, 1, 1}},
        {"_BottomColor", {0, 1, 0, 1}},
    };
    Material material("Bar");
    // All values are written before any is read. The names overlap (_Color, _Color1,
    // _ColorAdditive), so a lookup that matched only a prefix would return a neighbour's value
    // here.
    for (const Case& c : cases) {
        material.SetColor(c.name, c.value);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(material.HasProperty(c.name));
        EXPECT_EQ(material.GetColor(c.name), c.value);
        EXPECT_EQ(material.GetVector(c.name), c.value);
    }
    material.SetFloat("_Glow", 0.5f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Glow"), 0.5f);
    // The extra one is the float _Glow: floats count as properties alongside the vectors.
    EXPECT_EQ(material.propertyCount(), cases.size() + 1);
}

TEST(MaterialTest, UnsetPropertiesReadTransparentBlack) {
    const Material material;
    EXPECT_EQ(material.shader(), "Standard");
    EXPECT_FALSE(material.HasProperty("_Color"));
    EXPECT_EQ(material.GetColor("_Color"), glm::vec4(0.0f));
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.0f);
}

TEST(MaterialTest, RewritingANameKeepsOneEntryAndMovesTheVersion) {
    Material material;
    material.SetColor("_Color", {1, 0, 0, 1});
    // Taken after the first write, so the ten writes of the loop must move it by exactly ten
    // although the number of entries stays at one. The last value written is 9 / 10 = 0.9.
    const auto version = material.version();
    for (int i = 0; i < 10; ++i) {
        material.SetColor("_Color", {0, 0, static_cast<float>(i) / 10.0f, 1});
    }
    EXPECT_EQ(material.propertyCount(), 1u);
    EXPECT_EQ(material.version(), version + 10);
    EXPECT_FLOAT_EQ(material.GetColor("_Color").b, 0.9f);
}

TEST(MaterialTest, ACopyIsANewMaterialWithTheSameValues) {
    Material original("Unlit");
    original.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    Material copy(original);
    // The id belongs to the object and not to its values, so code that compares ids can tell a
    // copy from its source.
    EXPECT_NE(copy.id(), original.id());
    EXPECT_EQ(copy.shader(), "Unlit");
    EXPECT_EQ(copy.GetColor("_Color"), original.GetColor("_Color"));
    copy.SetColor("_Color", {1, 1, 1, 1});
    EXPECT_EQ(original.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1));
}

class MeshRendererMaterialTest : public testsupport::EngineFixture {};

TEST_F(MeshRendererMaterialTest, SharedWritesShowEverywhereOwnCopiesStayApart) {
    auto shared = std::make_shared<Material>("Bar");
    shared->SetColor("_Color1", {1, 0, 0, 1});
    auto& a = engine::CreateGameObject("A").AddComponent<engine::render::MeshRenderer>();
    auto& b = engine::CreateGameObject("B").AddComponent<engine::render::MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    // Written after both renderers got the material, to show that they hold the object itself and
    // not a snapshot of it.
    shared->SetColor("_Color2", {0, 1, 0, 1});
    EXPECT_EQ(a.sharedMaterial()->GetColor("_Color2"), glm::vec4(0, 1, 0, 1));

    // The first call copies the shared material and puts the copy in its place for this renderer
    // only. The copy carries what was set so far, so _Color1 must be written before this line for
    // the check below to hold.
    Material& own = a.material();
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_EQ(&own, &a.material()) << "the copy is made once";
    EXPECT_EQ(a.sharedMaterial().get(), &own);
    own.SetColor("_ColorAdditive", {1, 1, 1, 0});
    EXPECT_EQ(b.sharedMaterial()->GetColor("_ColorAdditive"), glm::vec4(0.0f));
    EXPECT_EQ(own.GetColor("_Color1"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(own.shader(), "Bar");

    auto& bare = engine::CreateGameObject("C").AddComponent<engine::render::MeshRenderer>();
    // With no material to copy, the renderer makes a default one instead of failing.
    EXPECT_EQ(bare.material().shader(), "Standard");
}

}  // namespace
}  // namespace rendertest
