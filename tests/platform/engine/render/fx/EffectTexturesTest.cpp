/*
 * Checks the built-in coverage textures pixel by pixel, without a GPU. The first test holds all
 * three to common rules: one shared instance, R8 format, square size, black edges and full
 * symmetry. The second samples outwards from the centre to tell the pictures apart by shape. Both
 * derive their offsets from kSize, so they scale with the texture size.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/render/fx/EffectTextures.h"

namespace fxtest {
namespace {

using engine::render::EffectTextures;
using engine::render::TextureData;

// Pixels are stored row by row, one byte each. Nothing is range-checked, so callers must keep both
// coordinates inside the texture.
std::uint8_t At(const TextureData& texture, int column, int row) {
    return texture.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(texture.width) +
                          static_cast<std::size_t>(column)];
}

TEST(EffectTexturesTest, SharedCoverageTexturesAreWellFormed) {
    struct Case {
        std::string name;
        // A function pointer rather than a reference, so that the test can call the getter twice
        // and compare addresses.
        const TextureData& (*get)();
        std::uint8_t centreAtLeast;
        std::uint8_t centreAtMost;
    };
    const Case cases[] = {
        {"soft dot", &EffectTextures::SoftDot, 250, 255},
        {"ring", &EffectTextures::Ring, 0, 0},
        {"sparkle", &EffectTextures::Sparkle, 250, 255},
    };
    const int size = EffectTextures::kSize;
    const int half = size / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureData& texture = c.get();
        EXPECT_EQ(&c.get(), &texture) << "made once and shared";
        EXPECT_NE(texture.id, 0u);
        EXPECT_GT(texture.version, 0u);
        EXPECT_EQ(texture.format, TextureData::Format::R8);
        // These three stop the test on failure, because the loops below index the pixels by size.
        ASSERT_EQ(texture.width, size);
        ASSERT_EQ(texture.height, size);
        ASSERT_EQ(texture.pixels.size(), static_cast<std::size_t>(size * size));
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(At(texture, i, 0), 0) << "top edge at " << i;
            EXPECT_EQ(At(texture, i, size - 1), 0) << "bottom edge at " << i;
            EXPECT_EQ(At(texture, 0, i), 0) << "left edge at " << i;
            EXPECT_EQ(At(texture, size - 1, i), 0) << "right edge at " << i;
        }
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                // The mirror and the swap of column and row together imply the top to bottom
                // mirror and the quarter turns as well.
                ASSERT_EQ(At(texture, column, row), At(texture, size - 1 - column, row))
                    << "mirrored left to right";
                ASSERT_EQ(At(texture, column, row), At(texture, row, column))
                    << "the same turned a quarter";
            }
        }
        EXPECT_GE(At(texture, half, half), c.centreAtLeast);
        EXPECT_LE(At(texture, half, half), c.centreAtMost);
    }
    EXPECT_NE(EffectTextures::SoftDot().id, EffectTextures::Ring().id);
    EXPECT_NE(EffectTextures::Ring().id, EffectTextures::Sparkle().id);
}

TEST(EffectTexturesTest, EachPictureHasItsShape) {
    const int size = EffectTextures::kSize;
    const int half = size / 2;
    // Pixels from the centre along a row, and along the diagonal.
    const auto alongRow = [&](const TextureData& t, int offset) {
        return At(t, half + offset, half);
    };
    const auto alongDiagonal = [&](const TextureData& t, int offset) {
        return At(t, half + offset, half + offset);
    };

    const TextureData& dot = EffectTextures::SoftDot();
    for (int offset = 1; offset < half; ++offset) {
        EXPECT_LE(alongRow(dot, offset), alongRow(dot, offset - 1)) << "the dot fades outwards";
    }

    const TextureData& ring = EffectTextures::Ring();
    // The ring is brightest at 0.72 of the half size. With a half of 32 this would be pixel 23,
    // and the empty spot checked below would be pixel 7.
    const int band = static_cast<int>(0.72f * static_cast<float>(half));
    EXPECT_GT(alongRow(ring, band), 200) << "bright on its band";
    EXPECT_EQ(alongRow(ring, band / 3), 0) << "empty inside";

    const TextureData& sparkle = EffectTextures::Sparkle();
    // The diagonal offset is scaled by 7/10, close to 1 / sqrt(2), so both samples lie about
    // equally far from the centre. With a half of 32, far is 24 and the diagonal offset 16, which
    // is 22.6 pixels out.
    const int far = half * 3 / 4;
    EXPECT_GT(alongRow(sparkle, far), 10) << "a ray reaches out along the axis";
    EXPECT_EQ(alongDiagonal(sparkle, far * 7 / 10), 0) << "dark between the rays";
}

}  // namespace
}  // namespace fxtest
