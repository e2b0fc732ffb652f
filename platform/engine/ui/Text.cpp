/*
 * Turns a string into textured glyph quads in window pixels and keeps the results in two stages,
 * so an unchanged label costs little per frame. Populate rebuilds the layout when text, font,
 * settings or atlas generation differ, and the quads when the layout, placement, colours or
 * effects do, then hands the quads to the writer. Setters just store values or mark the font for a
 * new lookup; the work waits until the next draw or measure. Preferred sizes come from a second
 * layout, so measuring does not disturb the one being drawn.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/ScreenMapping.h"
#include "platform/engine/ui/UiDrawWriter.h"

namespace engine::ui {

namespace {

// Wide enough that no string of a game's interface wraps when measured on one line.
constexpr float kUnboundedWidth = 1e7f;

// Room kept in the quads for a label's worth of glyphs in every copy (shadow, outline, face),
// so a counter that gains a digit does not reach the heap.
constexpr std::size_t kReservedGlyphs = 16;

// An outline is the glyphs drawn behind themselves, pushed out in eight directions.
constexpr float kDiagonal = 0.70710678f;
// Each has length 1, so the copies stand equally far from the face: a width of 4 moves a diagonal
// one by about 2.83 on each axis.
constexpr std::array<glm::vec2, 8> kOutlineDirections = {
    glm::vec2{1.0f, 0.0f},
    glm::vec2{-1.0f, 0.0f},
    glm::vec2{0.0f, 1.0f},
    glm::vec2{0.0f, -1.0f},
    glm::vec2{kDiagonal, kDiagonal},
    glm::vec2{-kDiagonal, kDiagonal},
    glm::vec2{kDiagonal, -kDiagonal},
    glm::vec2{-kDiagonal, -kDiagonal},
};

glm::vec2 ToWindow(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 out = m * glm::vec3(p, 1.0f);
    return {out.x, out.y};
}

}  // namespace

// The version number tells both the drawn and the measured layout that they are out of date, so
// equal text must not raise it.
void Text::SetText(std::string_view text) {
    if (text == text_) {
        return;
    }
    text_.assign(text);
    ++textVersion_;
}

void Text::SetFontStyle(FontStyle style) {
    if (style != fontStyle_) {
        fontStyle_ = style;
        fontResolved_ = false;
    }
}

void Text::SetFontFile(std::string_view path) {
    if (path != fontFile_) {
        fontFile_.assign(path);
        fontResolved_ = false;
    }
}

// A negative or NaN width becomes 0, which means no outline.
void Text::SetOutline(float width, const glm::vec4& color) noexcept {
    outlineWidth_ = width > 0.0f ? width : 0.0f;
    outlineColor_ = color;
}

void Text::SetShadow(glm::vec2 offset, const glm::vec4& color) noexcept {
    hasShadow_ = true;
    shadowOffset_ = offset;
    shadowColor_ = color;
}

Font* Text::ResolveFont() {
    if (!fontResolved_) {
        // Set before the lookup, so a font that cannot be had is not asked for again on every
        // draw; a change of style or file clears it.
        fontResolved_ = true;
        // A font loaded again may sit where the old one was: never trust the old layout.
        builtFont_ = nullptr;
        // A font file, when given, wins over the style.
        const std::string_view path = !fontFile_.empty()              ? std::string_view(fontFile_)
                                      : fontStyle_ == FontStyle::Bold ? FontCache::kSansBoldPath
                                                                      : FontCache::kSansPath;
        font_ = FontCache::Get(path);
    }
    return font_.get();
}

void Text::Populate(const GraphicContext& context, UiDrawWriter& writer) {
    // Written as a negation so that a NaN size is turned away too.
    if (text_.empty() || !(fontSize_ > 0.0f)) {
        return;
    }
    Font* font = ResolveFont();
    if (font == nullptr) {
        return;
    }
    TextLayout::Settings settings;
    settings.fontSize = fontSize_;
    // Glyphs are rasterised for drawable pixels while the layout stays in reference pixels. Size
    // 40 in a window at scale 0.5 with 2 drawable pixels per window pixel asks for 40 before
    // bucketing.
    settings.pixelSize = Font::PixelSizeBucket(fontSize_ * context.mapping.drawScale());
    settings.rectSize = context.rect.size;
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.lineSpacing = lineSpacing_;
    // The atlas generation counts as well, because the laid out glyphs hold regions of the atlas.
    if (builtTextVersion_ != textVersion_ || builtFont_ != font || !(settings == builtSettings_) ||
        layout_.atlasGeneration() != font->atlas().generation()) {
        layout_.Build(*font, text_, settings);
        builtTextVersion_ = textVersion_;
        builtFont_ = font;
        builtSettings_ = settings;
        ++layoutBuilds_;
    }

    const render::TextureData& atlas = font->atlas().texture();
    QuadInputs inputs;
    // The build count makes a new layout differ from the stored inputs without comparing glyphs.
    inputs.layoutBuild = layoutBuilds_;
    inputs.windowFromLocal = context.windowFromLocal;
    inputs.origin = context.rect.min;
    // Texture coordinates are fractions of the atlas size, so quads must be rebuilt when it
    // changes: texel 64 is 0.125 of a width of 512 but 0.0625 of 1024.
    inputs.atlasTexels = {static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
    inputs.color = color();
    inputs.outlineWidth = outlineWidth_;
    inputs.outlineColor = outlineColor_;
    inputs.hasShadow = hasShadow_;
    inputs.shadowOffset = shadowOffset_;
    inputs.shadowColor = shadowColor_;
    if (!(inputs == quadInputs_)) {
        quadInputs_ = inputs;
        BuildQuads(context);
    }
    writer.SetTexture(&atlas);
    writer.Append(quads_);
}

void Text::BuildQuads(const GraphicContext& context) {
    quads_.Clear();
    ++quadBuilds_;
    // With shadow and outline there are 1 + 1 + 8 = 10 copies, so a label of five glyphs reserves
    // 10 * 16 = 160 quads.
    const std::size_t copies =
        1 + (hasShadow_ ? 1 : 0) + (outlineWidth_ > 0.0f ? kOutlineDirections.size() : 0);
    quads_.ReserveQuads(copies * std::max(layout_.glyphs().size(), kReservedGlyphs));
    // The shadow and the outline belong to the letters: a text fading out takes them along.
    const float fade = color().a;
    // Order matters, as later quads cover earlier ones: shadow first, then the outline, then the
    // face.
    if (hasShadow_) {
        EmitGlyphs(context, shadowOffset_,
                   glm::vec4(glm::vec3(shadowColor_), shadowColor_.a * fade));
    }
    if (outlineWidth_ > 0.0f) {
        const glm::vec4 outline(glm::vec3(outlineColor_), outlineColor_.a * fade);
        for (const glm::vec2 direction : kOutlineDirections) {
            EmitGlyphs(context, direction * outlineWidth_, outline);
        }
    }
    EmitGlyphs(context, glm::vec2(0.0f), color());
}

// Adds one copy of the laid out glyphs. builtFont_ must be set, which Populate sees to before it
// builds quads. A copy with no opacity adds nothing.
void Text::EmitGlyphs(const GraphicContext& context, glm::vec2 offset, const glm::vec4& color) {
    if (color.a <= 0.0f) {
        return;
    }
    const render::TextureData& atlas = builtFont_->atlas().texture();
    const glm::vec2 texels(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    // The offset is applied before the map to the window, so shadow and outline turn and scale
    // with the rectangle, and a positive y points up in its own space.
    const glm::vec2 origin = context.rect.min + offset;
    for (const TextLayout::Glyph& glyph : layout_.glyphs()) {
        const glm::vec2 lo = origin + glyph.min;
        const glm::vec2 hi = lo + glyph.size;
        const glm::vec2 uvLo =
            glm::vec2(static_cast<float>(glyph.region.x), static_cast<float>(glyph.region.y)) /
            texels;
        const glm::vec2 uvHi = glm::vec2(static_cast<float>(glyph.region.x + glyph.region.width),
                                         static_cast<float>(glyph.region.y + glyph.region.height)) /
                               texels;
        // The bitmap's top row is the quad's top edge.
        quads_.Quad(
            UiVertex{ToWindow(context.windowFromLocal, lo), {uvLo.x, uvHi.y}, color},
            UiVertex{ToWindow(context.windowFromLocal, {hi.x, lo.y}), {uvHi.x, uvHi.y}, color},
            UiVertex{ToWindow(context.windowFromLocal, hi), {uvHi.x, uvLo.y}, color},
            UiVertex{ToWindow(context.windowFromLocal, {lo.x, hi.y}), {uvLo.x, uvLo.y}, color});
    }
}

// Lays the text out without wrapping in a practically endless rectangle, so the result does not
// depend on the label's own width, wrap or alignment. A null measuredFont_ afterwards means there
// is nothing to measure, and both preferred sizes read as 0.
void Text::Measure() {
    Font* font = ResolveFont();
    if (font == nullptr || text_.empty() || !(fontSize_ > 0.0f)) {
        measuredFont_ = nullptr;
        return;
    }
    // The size the text is drawn at when it was drawn, else the size it would be now, so a
    // measure rasterises no glyphs the draw would not.
    const int pixelSize =
        builtFont_ == font && builtSettings_.fontSize == fontSize_
            ? builtSettings_.pixelSize
            : Font::PixelSizeBucket(fontSize_ *
                                    ScreenMapping::From(render::Screen::viewport()).drawScale());
    // Wrap, alignment and rectangle are missing from this test because the measure uses fixed
    // values for them.
    if (measuredFont_ == font && measuredTextVersion_ == textVersion_ &&
        measuredFontSize_ == fontSize_ && measuredPixelSize_ == pixelSize &&
        measuredLineSpacing_ == lineSpacing_ &&
        measure_.atlasGeneration() == font->atlas().generation()) {
        return;
    }
    TextLayout::Settings settings;
    settings.fontSize = fontSize_;
    settings.pixelSize = pixelSize;
    settings.rectSize = glm::vec2(kUnboundedWidth);
    settings.alignment = TextAnchor::LowerLeft;
    settings.wrap = false;
    settings.lineSpacing = lineSpacing_;
    measure_.Build(*font, text_, settings);
    measuredFont_ = font;
    measuredTextVersion_ = textVersion_;
    measuredFontSize_ = fontSize_;
    measuredPixelSize_ = pixelSize;
    measuredLineSpacing_ = lineSpacing_;
}

float Text::preferredWidth() {
    Measure();
    return measuredFont_ != nullptr ? measure_.size().x : 0.0f;
}

// Height of the unwrapped text, even for a label that wraps when drawn. Asked for right after the
// width, it reuses the same measure.
float Text::preferredHeight() {
    Measure();
    return measuredFont_ != nullptr ? measure_.size().y : 0.0f;
}

float Text::LayoutMinSize(LayoutAxis /*axis*/) {
    return 0.0f;
}

float Text::LayoutPreferredSize(LayoutAxis axis) {
    return axis == LayoutAxis::Horizontal ? preferredWidth() : preferredHeight();
}

float Text::LayoutFlexibleSize(LayoutAxis /*axis*/) {
    return -1.0f;
}

}  // namespace engine::ui
