/*
 * Turns code points into measured glyph bitmaps and answers metrics and kerning from caches keyed
 * by pixel size. GetGlyph looks in glyphs_ first and falls back to Rasterise, which renders
 * through FreeType and copies the bitmap into the atlas. The face holds one active size at a time,
 * so the code that reads sized data from it goes through UseSize first. Glyph entries depend on
 * the atlas and are dropped together with it, while metrics and kerning survive.
 */
#include "platform/engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/engine/Log.h"

namespace engine::ui {

namespace {

// FreeType's 26.6 fixed point.
constexpr float kFixedOne = 64.0f;
// Buckets per doubling of the size: twelve gives steps of 2^(1/12), about 6%.
constexpr float kBucketsPerOctave = 12.0f;
// Kerning pairs are cached under one 64-bit key: size, left and right glyph index.
constexpr int kKerningIndexBits = 20;
// Indices from 1048576 up would spill into the neighbouring field of the key, so Kerning answers 0
// for them.
constexpr std::uint32_t kKerningIndexLimit = 1u << kKerningIndexBits;

float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / kFixedOne;
}

}  // namespace

Font::Font(std::string path, FT_LibraryRec_* library, FT_FaceRec_* face)
    : path_(std::move(path)), library_(library), face_(face) {}

Font::~Font() {
    // The face goes first: FT_Done_FreeType also destroys the faces still open in the library, so
    // the reverse order would release this one twice.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("Font: FreeType could not start; no text from {}", path);
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        Log::Error("Font: cannot read the font file {}; its texts draw nothing", path);
        // No Font exists yet to own the library, so this path has to release it itself.
        FT_Done_FreeType(library);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // The constructor is private, out of reach of std::make_unique. From here on the Font owns
    // both handles.
    return std::unique_ptr<Font>(new Font(path, library, face));
}

int Font::PixelSizeBucket(float pixels) noexcept {
    // Written as a negated comparison so that NaN also ends up at the minimum size instead of
    // reaching the logarithm.
    if (!(pixels > static_cast<float>(kMinPixelSize))) {
        return kMinPixelSize;
    }
    // Rounding happens on a logarithmic scale. For 30 pixels, 12 * log2(30 / 4) is about 34.9, so
    // step 35, which gives 30.2 and bucket 30; 31 pixels also rounds to step 35 and shares those
    // glyphs.
    const float steps =
        std::round(kBucketsPerOctave * std::log2(pixels / static_cast<float>(kMinPixelSize)));
    const float bucket = static_cast<float>(kMinPixelSize) * std::exp2(steps / kBucketsPerOctave);
    return std::clamp(static_cast<int>(std::lround(bucket)), kMinPixelSize, kMaxPixelSize);
}

bool Font::hasKerning() const noexcept {
    return FT_HAS_KERNING(face_);
}

bool Font::UseSize(int pixelSize) {
    // Skips the FreeType call when the face is already at this size. A failed change leaves
    // currentSize_ as it was.
    if (pixelSize == currentSize_) {
        return true;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    currentSize_ = pixelSize;
    return true;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    if (const auto found = metrics_.find(pixelSize); found != metrics_.end()) {
        return found->second;
    }
    Metrics metrics;
    if (UseSize(pixelSize)) {
        const FT_Size_Metrics& size = face_->size->metrics;
        metrics.ascender = FromFixed(size.ascender);
        metrics.descender = FromFixed(size.descender);
        metrics.lineHeight = FromFixed(size.height);
    }
    // Stored even when the size could not be set, so later calls for that size return the same
    // zeros without asking FreeType again.
    metrics_.emplace(pixelSize, metrics);
    return metrics;
}

const Font::Glyph* Font::GetGlyph(char32_t codePoint, int pixelSize) {
    // Size in the high 32 bits, code point in the low 32, so the two can't overlap.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        // Map entries keep their address when others are added, but the pointer dies when a full
        // atlas makes Rasterise clear glyphs_. Don't hold it across later GetGlyph calls.
        return &found->second;
    }
    return Rasterise(key, codePoint, pixelSize);
}

const Font::Glyph* Font::Rasterise(std::uint64_t key, char32_t codePoint, int pixelSize) {
    if (!UseSize(pixelSize)) {
        return nullptr;
    }
    const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
    // A code point without a glyph has index 0 and loads .notdef directly. If a real glyph fails
    // to load, .notdef is tried in its place; a second failure returns nullptr and caches nothing.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0 &&
        (index == 0 || FT_Load_Glyph(face_, 0, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)) {
        return nullptr;
    }
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.index = index;
    glyph.advance = FromFixed(slot->advance.x);
    glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    if (width > 0 && height > 0) {
        std::optional<GlyphAtlas::Region> region =
            atlas_.Add(width, height, bitmap.buffer, bitmap.pitch);
        if (!region) {
            // Full at its largest: start again with the glyphs in use from now on.
            Log::Warning("Font: the glyph atlas of {} is full; it starts again", path_);
            atlas_.Clear();
            // These entries hold regions of the atlas just emptied, so they must go with it or
            // they would point at other glyphs' texels.
            glyphs_.clear();
            region = atlas_.Add(width, height, bitmap.buffer, bitmap.pitch);
        }
        // If the bitmap doesn't fit even in an empty atlas, the glyph is still cached with an
        // empty region and its advance, so the pen moves on as usual.
        if (region) {
            glyph.region = *region;
        }
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

float Font::Kerning(std::uint32_t leftIndex, std::uint32_t rightIndex, int pixelSize) {
    if (!hasKerning() || leftIndex == 0 || rightIndex == 0 || leftIndex >= kKerningIndexLimit ||
        rightIndex >= kKerningIndexLimit) {
        return 0.0f;
    }
    // Right index in bits 0 to 19, left index in bits 20 to 39, size from bit 40 up. The order
    // matters, since kerning for a pair differs from that of its reverse.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << (2 * kKerningIndexBits)) |
                              (static_cast<std::uint64_t>(leftIndex) << kKerningIndexBits) |
                              rightIndex;
    if (const auto found = kerning_.find(key); found != kerning_.end()) {
        return found->second;
    }
    float kerning = 0.0f;
    FT_Vector delta{};
    if (UseSize(pixelSize) &&
        FT_Get_Kerning(face_, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) == 0) {
        kerning = FromFixed(delta.x);
    }
    kerning_.emplace(key, kerning);
    return kerning;
}

}  // namespace engine::ui
