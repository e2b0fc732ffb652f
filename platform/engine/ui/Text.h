#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutTypes.h"
#include "platform/engine/ui/TextAnchor.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/engine/ui/UiGeometry.h"

namespace engine::ui {

class Font;

// A UTF-8 string drawn in its RectTransform: DejaVu Sans or Sans Bold (or another font file),
// a size in reference pixels, a colour, an alignment, wrapping, line spacing, and optionally
// an outline and a drop shadow. Not a raycast target unless asked.
//
// The glyphs are rasterised at the size actually drawn (reference size times the canvas
// scale and the screen's pixel density, in buckets). The layout is kept until the string,
// the font, the size, the rectangle's size or the layout settings change (not when it moves,
// turns or scales, nor for colours, outline or shadow). Its quads, outline and shadow
// included, are kept until the layout or anything else they show changes (the place on the
// window, a colour, the outline, the shadow), so a text that stands still costs a copy a
// frame. A short string (a score counting up) changes without allocating once its glyphs are
// rasterised.
//
// A font file that cannot be opened is logged once and its texts draw nothing.
class Text final : public Graphic, public ILayoutElement {
  public:
    enum class FontStyle { Regular, Bold };

    Text() noexcept : Graphic(false) {}

    const std::string& text() const noexcept { return text_; }
    void SetText(std::string_view text);

    FontStyle fontStyle() const noexcept { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    // A font of its own instead of the style's; empty goes back to the style.
    const std::string& fontFile() const noexcept { return fontFile_; }
    void SetFontFile(std::string_view path);

    float fontSize() const noexcept { return fontSize_; }
    void SetFontSize(float referencePixels) noexcept { fontSize_ = referencePixels; }
    TextAnchor alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAnchor alignment) noexcept { alignment_ = alignment; }
    bool wrap() const noexcept { return wrap_; }
    void SetWrap(bool wrap) noexcept { wrap_ = wrap; }
    float lineSpacing() const noexcept { return lineSpacing_; }
    void SetLineSpacing(float spacing) noexcept { lineSpacing_ = spacing; }

    // Width in reference pixels; 0 turns the outline off.
    float outlineWidth() const noexcept { return outlineWidth_; }
    const glm::vec4& outlineColor() const noexcept { return outlineColor_; }
    void SetOutline(float width, const glm::vec4& color) noexcept;
    bool hasShadow() const noexcept { return hasShadow_; }
    // Reference pixels, y up: (4, -4) falls to the bottom right.
    glm::vec2 shadowOffset() const noexcept { return shadowOffset_; }
    const glm::vec4& shadowColor() const noexcept { return shadowColor_; }
    void SetShadow(glm::vec2 offset, const glm::vec4& color) noexcept;
    void ClearShadow() noexcept { hasShadow_ = false; }

    void Populate(const GraphicContext& context, UiDrawWriter& writer) override;

    // Reference pixels of the string laid out on one line per '\n' (no wrapping): the width
    // of its widest line and the height of its lines. Measured at the size it is drawn, kept
    // until the string, the font or the size changes; 0 without a font.
    float preferredWidth();
    float preferredHeight();

    float LayoutMinSize(LayoutAxis axis) override;
    float LayoutPreferredSize(LayoutAxis axis) override;
    float LayoutFlexibleSize(LayoutAxis axis) override;

    // The last layout built (for measuring and for tests); empty before the first draw.
    const TextLayout& layout() const noexcept { return layout_; }
    // How many times the layout was rebuilt.
    std::uint64_t layoutBuilds() const noexcept { return layoutBuilds_; }
    // How many times its quads were built.
    std::uint64_t quadBuilds() const noexcept { return quadBuilds_; }

  private:
    Font* ResolveFont();
    void BuildQuads(const GraphicContext& context);
    void EmitGlyphs(const GraphicContext& context, glm::vec2 offset, const glm::vec4& color);

    // Everything the quads show besides the layout's glyphs.
    struct QuadInputs {
        std::uint64_t layoutBuild = 0;
        glm::mat3 windowFromLocal{0.0f};
        glm::vec2 origin{0.0f};
        glm::vec2 atlasTexels{0.0f};
        glm::vec4 color{0.0f};
        float outlineWidth = 0.0f;
        glm::vec4 outlineColor{0.0f};
        bool hasShadow = false;
        glm::vec2 shadowOffset{0.0f};
        glm::vec4 shadowColor{0.0f};

        bool operator==(const QuadInputs&) const = default;
    };

    std::string text_;
    FontStyle fontStyle_ = FontStyle::Regular;
    std::string fontFile_;
    float fontSize_ = 36.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    float outlineWidth_ = 0.0f;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasShadow_ = false;
    glm::vec2 shadowOffset_{0.0f};
    glm::vec4 shadowColor_{0.0f, 0.0f, 0.0f, 0.5f};

    std::shared_ptr<Font> font_;
    bool fontResolved_ = false;
    TextLayout layout_;
    TextLayout::Settings builtSettings_;
    std::uint64_t textVersion_ = 1;
    std::uint64_t builtTextVersion_ = 0;
    const Font* builtFont_ = nullptr;
    std::uint64_t layoutBuilds_ = 0;
    UiGeometry quads_;
    QuadInputs quadInputs_;
    std::uint64_t quadBuilds_ = 0;

    // The one-line measure behind preferredWidth, and what it was made from.
    void Measure();
    TextLayout measure_;
    std::uint64_t measuredTextVersion_ = 0;
    const Font* measuredFont_ = nullptr;
    float measuredFontSize_ = 0.0f;
    int measuredPixelSize_ = 0;
    float measuredLineSpacing_ = 0.0f;
};

}  // namespace engine::ui
