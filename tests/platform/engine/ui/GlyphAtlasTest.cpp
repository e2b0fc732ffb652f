/*
 * Checks how glyph bitmaps are packed into a single-channel texture that grows on demand, and how
 * a font uses such an atlas as its cache. The first tests feed hand-made bitmaps to Add and read
 * texels back through the returned regions. The version counter shows when the texture's contents
 * changed, while the generation counter shows that the atlas was cleared. The last test goes
 * through a real font and is skipped when that font cannot be loaded.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/GlyphAtlas.h"

namespace uitest {
namespace {

using engine::ui::GlyphAtlas;

// A bitmap whose every texel tells which glyph it belongs to.
std::vector<std::uint8_t> Filled(int width, int height, std::uint8_t value) {
    // One byte per texel with no gap between rows, so the pitch to pass to Add equals the width.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), value);
}

std::uint8_t TexelAt(const GlyphAtlas& atlas, int x, int y) {
    // Rows lie one after another from the top, so texel (x, y) is at y * width + x. Nothing checks
    // the range: both coordinates must lie inside the texture.
    const auto& texture = atlas.texture();
    return texture.pixels[static_cast<std::size_t>(y * texture.width + x)];
}

bool Overlap(const GlyphAtlas::Region& a, const GlyphAtlas::Region& b) {
    // The comparisons are strict, so regions that merely touch do not overlap: with one ending at
    // x = 12 and another starting there, 12 < 12 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlasTest, GrowsKeepingWhatItHoldsAndBumpsTheVersion) {
    GlyphAtlas atlas(32, 256);
    ASSERT_EQ(atlas.texture().format, engine::render::TextureData::Format::R8);
    ASSERT_NE(atlas.texture().id, 0u);
    // The count is static and shared between atlases, so growth is measured against this reading
    // and not against zero.
    const std::uint64_t firstReshapes = GlyphAtlas::reshapeCount();
    std::vector<GlyphAtlas::Region> regions;
    // Forty bitmaps of 12 x 14 need 6720 texels, while the starting 32 x 32 has 1024, so the atlas
    // has to grow on the way.
    for (int i = 0; i < 40; ++i) {
        const std::uint64_t version = atlas.texture().version;
        // Starting from 1 keeps 0 free to mean an empty texel.
        const auto value = static_cast<std::uint8_t>(i + 1);
        const std::vector<std::uint8_t> bitmap = Filled(12, 14, value);
        const auto region = atlas.Add(12, 14, bitmap.data(), 12);
        ASSERT_TRUE(region.has_value()) << i;
        EXPECT_GT(atlas.texture().version, version) << "every new glyph is a change to upload";
        regions.push_back(*region);
    }
    EXPECT_GT(atlas.texture().width * atlas.texture().height, 32 * 32);
    EXPECT_GT(GlyphAtlas::reshapeCount(), firstReshapes);
    EXPECT_EQ(atlas.texture().pixels.size(),
              static_cast<std::size_t>(atlas.texture().width * atlas.texture().height));
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const GlyphAtlas::Region& r = regions[i];
        // Regions handed out before a growth step must still be valid after it, so the early ones
        // are read back only now.
        EXPECT_EQ(TexelAt(atlas, r.x, r.y), i + 1) << "kept through growth";
        EXPECT_EQ(TexelAt(atlas, r.x + r.width - 1, r.y + r.height - 1), i + 1);
        EXPECT_EQ(TexelAt(atlas, r.x - 1, r.y), 0) << "an empty texel around every glyph";
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            EXPECT_FALSE(Overlap(r, regions[j])) << i << " and " << j;
        }
    }
}

TEST(GlyphAtlasTest, RefusesWhatCannotFitAndStartsAgainOnClear) {
    GlyphAtlas atlas(16, 64);
    const std::vector<std::uint8_t> big = Filled(70, 10, 1);
    EXPECT_FALSE(atlas.Add(70, 10, big.data(), 70).has_value()) << "wider than the largest";
    const std::vector<std::uint8_t> cell = Filled(30, 30, 2);
    int added = 0;
    // Three cells of 30 need 90 texels, more than the largest side of 64, so two fit each way.
    while (atlas.Add(30, 30, cell.data(), 30).has_value()) {
        ++added;
        // Ends the loop with a failure should Add never refuse.
        ASSERT_LT(added, 100);
    }
    EXPECT_EQ(added, 4) << "2 x 2 padded cells in 64 x 64";
    EXPECT_EQ(atlas.texture().width, 64);

    const std::uint64_t generation = atlas.generation();
    atlas.Clear();
    EXPECT_EQ(atlas.generation(), generation + 1);
    EXPECT_EQ(atlas.texture().width, 16);
    // A 10 x 10 piece is read out of the 30 wide cell, so the pitch is the source's row length and
    // not the glyph's width.
    EXPECT_TRUE(atlas.Add(10, 10, cell.data(), 30).has_value());
}

TEST(GlyphAtlasTest, BottomUpBitmapsAreStoredTopDown) {
    GlyphAtlas atlas(16, 16);
    // Rows 0..2 hold 10, 20, 30 top to bottom; a negative pitch starts at the last row.
    const std::uint8_t rows[] = {30, 30, 20, 20, 10, 10};
    // The pointer is the lowest address of the buffer. With pitch -2 and three rows, the top row
    // is the pair at offset 4, which holds 10.
    const auto region = atlas.Add(2, 3, rows, -2);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(TexelAt(atlas, region->x, region->y), 10);
    EXPECT_EQ(TexelAt(atlas, region->x, region->y + 2), 30);
}

TEST(GlyphAtlasTest, FontRasterisesOnceAndGrowsItsAtlasForNewGlyphs) {
    auto font = engine::ui::Font::Load(std::string(engine::ui::FontCache::kSansBoldPath));
    if (font == nullptr) {
        GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    }
    const engine::ui::Font::Glyph* zero = font->GetGlyph(U'0', 120);
    ASSERT_NE(zero, nullptr);
    EXPECT_GT(zero->region.width, 0);
    const std::uint64_t version = font->atlas().texture().version;
    // Comparing pointers shows that the same entry came back, and the unchanged version below
    // shows that nothing was added to the texture.
    EXPECT_EQ(font->GetGlyph(U'0', 120), zero) << "the second look-up is the cached glyph";
    EXPECT_EQ(font->atlas().texture().version, version);

    const int startWidth = font->atlas().texture().width;
    const int startHeight = font->atlas().texture().height;
    // These 94 characters at size 120 must overflow the starting texture. The '0' among them is
    // already cached.
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        font->GetGlyph(c, 120);
    }
    EXPECT_GT(font->atlas().texture().width * font->atlas().texture().height,
              startWidth * startHeight);
    EXPECT_GT(font->atlas().texture().version, version);
    // A glyph without ink still needs an entry, because text layout takes its advance from it.
    EXPECT_EQ(font->GetGlyph(U' ', 120)->region.width, 0) << "space has no ink";
    EXPECT_GT(font->GetGlyph(U' ', 120)->advance, 0.0f);
}

}  // namespace
}  // namespace uitest
