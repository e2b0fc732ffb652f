#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/ui/GlyphAtlas.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine::ui {

class Font;

// Lines and glyph quads of one string in one rectangle, in reference pixels from the
// rectangle's bottom left corner (y up). Lines break at '\n' and, when wrapping, at the last
// space that keeps the line inside the rectangle's width (a word wider than the whole line
// breaks between characters). Lines overflow the rectangle's height rather than vanish.
//
// Its buffers are kept, so building again with the glyphs already rasterised does not
// allocate.
class TextLayout {
  public:
    struct Settings {
        float fontSize = 36.0f;  // reference pixels
        int pixelSize = 36;      // the glyphs' rasterised size (a Font::PixelSizeBucket)
        glm::vec2 rectSize{0.0f};
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;  // times the font's line height

        bool operator==(const Settings&) const = default;
    };
    struct Glyph {
        glm::vec2 min{0.0f};  // bottom left of the quad
        glm::vec2 size{0.0f};
        GlyphAtlas::Region region;  // texels in the font's atlas
    };

    void Build(Font& font, std::string_view text, const Settings& settings);

    std::span<const Glyph> glyphs() const noexcept { return glyphs_; }
    std::size_t lineCount() const noexcept { return lines_.size(); }
    // The widest line and the height of the block of lines.
    glm::vec2 size() const noexcept { return size_; }
    // The font atlas's generation the glyph regions belong to.
    std::uint64_t atlasGeneration() const noexcept { return atlasGeneration_; }

  private:
    struct Item {
        char32_t codePoint = 0;
        float advance = 0.0f;     // reference pixels
        float kernBefore = 0.0f;  // with the previous item, reference pixels
        glm::vec2 bearing{0.0f};  // reference pixels
        GlyphAtlas::Region region;
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
    };

    void Measure(Font& font, std::string_view text, const Settings& settings);
    void BreakLines(const Settings& settings);
    void PushLine(std::size_t begin, std::size_t end);
    void Place(Font& font, const Settings& settings);

    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<Glyph> glyphs_;
    glm::vec2 size_{0.0f};
    float scale_ = 1.0f;  // reference pixels per rasterised pixel
    std::uint64_t atlasGeneration_ = 0;
};

}  // namespace engine::ui
