/*
 * Turns a string into positioned glyph quads in three stages that Build runs in order. Measure
 * decodes the text into items_, one per glyph or newline, already scaled to reference pixels.
 * BreakLines groups those items into lines_ as index ranges with widths, and Place walks the lines
 * to fill glyphs_ and size_. Each stage reads what the one before left in the members, so none can
 * be skipped or moved.
 */
#include "platform/engine/ui/TextLayout.h"

#include <algorithm>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// A line that fits to within this much (reference pixels) still fits: sums of advances are
// not exact.
constexpr float kFitTolerance = 0.01f;
// Room kept from the first build for a label's worth of glyphs, so a counter that gains a
// digit does not reach the heap.
constexpr std::size_t kReservedGlyphs = 32;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

void TextLayout::Build(Font& font, std::string_view text, const Settings& settings) {
    // Only items_ is checked because both buffers are reserved together, and glyphs_ gets at most
    // one entry per item.
    if (items_.capacity() < kReservedGlyphs) {
        items_.reserve(kReservedGlyphs);
        glyphs_.reserve(kReservedGlyphs);
    }
    // Read before Measure, since fetching glyphs there may restart the atlas; a different number
    // afterwards means that some regions in items_ are out of date.
    atlasGeneration_ = font.atlas().generation();
    Measure(font, text, settings);
    if (font.atlas().generation() != atlasGeneration_) {
        // The atlas filled up and started again part way: the first glyphs' places are gone.
        atlasGeneration_ = font.atlas().generation();
        Measure(font, text, settings);
    }
    BreakLines(settings);
    Place(font, settings);
}

void TextLayout::Measure(Font& font, std::string_view text, const Settings& settings) {
    items_.clear();
    // Glyphs rasterised at 48 pixels for a font size of 36 get a scale of 0.75. The floor of 1
    // keeps a pixel size of zero from dividing by zero.
    scale_ = settings.fontSize / static_cast<float>(std::max(settings.pixelSize, 1));
    std::uint32_t previousIndex = 0;
    // There is no increment here: DecodeUtf8 moves offset past what it has read.
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = DecodeUtf8(text, offset);
        Item item;
        item.codePoint = codePoint;
        // Both characters end the kerning pair, but only the newline becomes an item, so "\r\n"
        // breaks a line once and a lone '\r' leaves no trace.
        if (codePoint == U'\n' || codePoint == U'\r') {
            previousIndex = 0;
            if (codePoint == U'\n') {
                items_.push_back(item);
            }
            continue;
        }
        const Font::Glyph* glyph = font.GetGlyph(codePoint, settings.pixelSize);
        // A character without a glyph is dropped whole. previousIndex stays as it was, so the next
        // glyph kerns against the last one that was kept.
        if (glyph == nullptr) {
            continue;
        }
        item.advance = glyph->advance * scale_;
        item.kernBefore = font.Kerning(previousIndex, glyph->index, settings.pixelSize) * scale_;
        item.bearing = glyph->bearing * scale_;
        item.region = glyph->region;
        previousIndex = glyph->index;
        items_.push_back(item);
    }
}

void TextLayout::PushLine(std::size_t begin, std::size_t end) {
    // Trailing spaces take no room when aligning.
    float width = 0.0f;
    std::size_t last = end;
    // Only the width is trimmed. The line keeps its full range, so Place still steps over the
    // trailing spaces.
    while (last > begin && IsSpace(items_[last - 1].codePoint)) {
        --last;
    }
    for (std::size_t i = begin; i < last; ++i) {
        width += (i > begin ? items_[i].kernBefore : 0.0f) + items_[i].advance;
    }
    lines_.push_back(Line{begin, end, width});
}

void TextLayout::BreakLines(const Settings& settings) {
    lines_.clear();
    // Empty text gives no lines at all, which Place turns into a size of zero.
    if (items_.empty()) {
        return;
    }
    // A rectangle without a positive width turns wrapping off; otherwise every character would
    // land on a line of its own.
    const bool wrap = settings.wrap && settings.rectSize.x > 0.0f;
    const float maxWidth = settings.rectSize.x + kFitTolerance;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t begin = 0;
    std::size_t lastSpace = kNone;
    float width = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.codePoint == U'\n') {
            PushLine(begin, i);
            begin = i + 1;
            lastSpace = kNone;
            width = 0.0f;
            continue;
        }
        const float step = (i > begin ? item.kernBefore : 0.0f) + item.advance;
        // A space never starts a new line, it hangs past the edge instead. Requiring i > begin
        // gives each line at least one item, even in a rectangle narrower than one glyph.
        if (wrap && !IsSpace(item.codePoint) && i > begin && width + step > maxWidth) {
            if (lastSpace != kNone) {
                PushLine(begin, lastSpace);
                begin = lastSpace + 1;
            } else {
                PushLine(begin, i);
                begin = i;
            }
            lastSpace = kNone;
            width = 0.0f;
            // The items carried over to the new line are summed again, because the first of them
            // no longer counts its kerning. In the example above this gives 10 for the one b.
            for (std::size_t j = begin; j < i; ++j) {
                width += (j > begin ? items_[j].kernBefore : 0.0f) + items_[j].advance;
            }
        }
        if (IsSpace(item.codePoint)) {
            lastSpace = i;
        }
        width += (i > begin ? item.kernBefore : 0.0f) + item.advance;
    }
    // The last line has no newline to close it, so it is pushed here. Text that ends in '\n'
    // therefore gains an empty line: "a\n" has two.
    PushLine(begin, items_.size());
}

void TextLayout::Place(Font& font, const Settings& settings) {
    glyphs_.clear();
    size_ = glm::vec2(0.0f);
    if (lines_.empty()) {
        return;
    }
    const Font::Metrics metrics = font.GetMetrics(settings.pixelSize);
    const float ascender = metrics.ascender * scale_;
    const float descender = metrics.descender * scale_;
    const float lineAdvance = metrics.lineHeight * scale_ * settings.lineSpacing;
    const float blockHeight =
        (ascender - descender) + static_cast<float>(lines_.size() - 1) * lineAdvance;

    // Row and column rely on the order of the enumerators: MiddleRight is 5, so row 1 and column
    // 2. Reordering TextAnchor would break this.
    const auto anchor = static_cast<int>(settings.alignment);
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const float rectWidth = settings.rectSize.x;
    const float rectHeight = settings.rectSize.y;
    // The top edge of the block, measured upwards. A block 40 high centred in a rectangle of 100
    // has its top at 70 and its bottom at 30.
    const float top = row == 0   ? rectHeight
                      : row == 1 ? (rectHeight + blockHeight) * 0.5f
                                 : blockHeight;

    float widest = 0.0f;
    for (std::size_t lineIndex = 0; lineIndex < lines_.size(); ++lineIndex) {
        const Line& line = lines_[lineIndex];
        widest = std::max(widest, line.width);
        const float baseline = top - ascender - static_cast<float>(lineIndex) * lineAdvance;
        float pen = column == 0   ? 0.0f
                    : column == 1 ? (rectWidth - line.width) * 0.5f
                                  : rectWidth - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items_[i];
            if (i > line.begin) {
                pen += item.kernBefore;
            }
            // A glyph with an empty region, such as a space, adds no quad but still moves the pen.
            if (item.region.width > 0 && item.region.height > 0) {
                const glm::vec2 size = glm::vec2(static_cast<float>(item.region.width),
                                                 static_cast<float>(item.region.height)) *
                                       scale_;
                glyphs_.push_back(Glyph{
                    {pen + item.bearing.x, baseline + item.bearing.y - size.y}, size, item.region});
            }
            pen += item.advance;
        }
    }
    size_ = {widest, blockHeight};
}

}  // namespace engine::ui
