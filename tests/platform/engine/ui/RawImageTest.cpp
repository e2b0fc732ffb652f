/*
 * Checks the geometry, texture coordinates and colour that a RawImage puts into the draw list,
 * with and without a texture. One object is reconfigured for each case and drawn afresh, and a
 * final raycast at its centre shows that it takes part in hit testing.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/ui/RawImage.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class RawImageTest : public UiFixture {};

TEST_F(RawImageTest, DrawsOneQuadOfItsTextureOrColour) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // Anchored to the canvas's bottom left corner, so it covers (100, 200) to (500, 500) in
    // reference pixels.
    engine::ui::RectTransform& rect =
        MakeRect("Raw", canvas, glm::vec2(0.0f), {100, 200}, {400, 300});
    auto& raw = rect.gameObject().AddComponent<engine::ui::RawImage>();
    raw.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    // Only the pointer is compared, so the texture needs no contents.
    auto texture = std::make_shared<engine::render::TextureData>();
    struct Case {
        std::string name;
        bool textured;
        glm::vec4 uvRect;
        glm::vec2 uvBottomLeft;
        glm::vec2 uvTopRight;
    };
    // The uv rectangle is x, y, width, height with y up, while the vertices carry v downwards. For
    // the quarter, the bottom left is (0.5, 1 - 0.5) and the top right (0.5 + 0.5, 1 - 1), that is
    // (1, 0).
    const Case cases[] = {
        {"flat colour", false, {0, 0, 1, 1}, {0, 1}, {1, 0}},
        {"whole texture", true, {0, 0, 1, 1}, {0, 1}, {1, 0}},
        {"upper right quarter", true, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}},
    };
    for (const Case& c : cases) {
        raw.SetTexture(c.textured ? texture : nullptr);
        raw.SetUvRect(c.uvRect);
        const engine::ui::UiDrawList& drawn = Draw();
        // Asserted rather than expected, because the lines below index into the list.
        ASSERT_EQ(drawn.commands.size(), 1u) << c.name;
        EXPECT_EQ(drawn.commands[0].texture, c.textured ? texture.get() : nullptr) << c.name;
        ASSERT_EQ(drawn.vertices.size(), 4u) << c.name;
        // Bottom left first, in window pixels (y down).
        EXPECT_EQ(drawn.vertices[0].position, glm::vec2(100, 1920 - 200)) << c.name;
        // Vertex 2 is the corner diagonally opposite vertex 0, so these two fix the whole
        // rectangle.
        EXPECT_EQ(drawn.vertices[2].position, glm::vec2(500, 1920 - 500)) << c.name;
        EXPECT_EQ(drawn.vertices[0].uv, c.uvBottomLeft) << c.name;
        EXPECT_EQ(drawn.vertices[2].uv, c.uvTopRight) << c.name;
        EXPECT_EQ(drawn.vertices[0].color, raw.color()) << c.name;
        EXPECT_NEAR(CoveredArea(drawn), 400.0f * 300.0f, 1e-2f) << c.name;
    }
    // It counts for the hit test like an image.
    EXPECT_EQ(engine::ui::UiSystem::RaycastTopmost({300, 1920 - 350}), &raw);
}

}  // namespace
}  // namespace uitest
