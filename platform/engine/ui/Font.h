#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/engine/ui/GlyphAtlas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine::ui {

// One font file through FreeType, with its glyphs rasterised on demand into a GlyphAtlas at
// whole pixel sizes. Sizes are rounded to buckets (PixelSizeBucket) by the callers so that a
// window resize reuses most of what is already rasterised.
//
// A code point the font lacks shows the font's .notdef glyph. Looking up a glyph, a kerning
// pair or the metrics of a size that were seen before does not allocate.
// Main thread only.
class Font {
  public:
    struct Glyph {
        GlyphAtlas::Region region;  // empty for glyphs with no ink (space)
        glm::vec2 bearing{0.0f};    // pixels from the pen to the bitmap's left and top edges
        float advance = 0.0f;       // pixels
        std::uint32_t index = 0;    // in the font; 0 is .notdef
    };
    struct Metrics {
        float ascender = 0.0f;    // pixels above the baseline
        float descender = 0.0f;   // pixels, negative below the baseline
        float lineHeight = 0.0f;  // pixels from one baseline to the next
    };

    static constexpr int kMinPixelSize = 4;
    // Bigger text is drawn from this size scaled up; the atlas stays within its limit.
    static constexpr int kMaxPixelSize = 384;

    // Opens the file; nullptr with one error line when it cannot be read as a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The size glyphs are rasterised at for text drawn `pixels` high: steps of about 6%, so
    // the glyphs are never scaled by more than 3%.
    static int PixelSizeBucket(float pixels) noexcept;

    // Rasterises on first use. nullptr only when FreeType cannot render even .notdef.
    const Glyph* GetGlyph(char32_t codePoint, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    // Pixels to add to the pen between two glyphs (0 when the font has no kerning).
    float Kerning(std::uint32_t leftIndex, std::uint32_t rightIndex, int pixelSize);
    bool hasKerning() const noexcept;

    const GlyphAtlas& atlas() const noexcept { return atlas_; }
    const std::string& path() const noexcept { return path_; }
    std::size_t glyphCount() const noexcept { return glyphs_.size(); }

  private:
    Font(std::string path, FT_LibraryRec_* library, FT_FaceRec_* face);

    bool UseSize(int pixelSize);
    const Glyph* Rasterise(std::uint64_t key, char32_t codePoint, int pixelSize);

    std::string path_;
    FT_LibraryRec_* library_;
    FT_FaceRec_* face_;
    int currentSize_ = 0;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    std::unordered_map<int, Metrics> metrics_;
};

}  // namespace engine::ui
