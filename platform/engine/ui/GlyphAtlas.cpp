/*
 * Packs bitmaps into horizontal shelves, each as tall as the cell that opened it and filled from
 * left to right. Add asks Place for a spot, enlarges the texture with Grow until there is one or
 * the limit is reached, and then copies the rows in. Space is never handed back singly; only Clear
 * frees it, all at once.
 */
#include "platform/engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine::ui {

namespace {

// Empty texels around every glyph, so linear filtering never blends in a neighbour.
constexpr int kPadding = 1;

std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

}  // namespace

// maxSize_ is computed from initialSize_, so initialSize_ must stay declared first in the class.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : initialSize_(std::max(initialSize, 1)), maxSize_(std::max(maxSize, initialSize_)) {
    texture_.id = render::NextTextureId();
    texture_.format = render::TextureData::Format::R8;
    Clear();
}

void GlyphAtlas::Clear() {
    texture_.width = initialSize_;
    texture_.height = initialSize_;
    // Index(0, height, width) is the texel count of the whole texture, 65536 for 256 x 256.
    // Zeroing it keeps the padding between glyphs empty.
    texture_.pixels.assign(Index(0, initialSize_, initialSize_), 0);
    ++texture_.version;
    shelves_.clear();
    ++generation_;
    ++reshapes_;
}

std::optional<GlyphAtlas::Region> GlyphAtlas::Add(int width, int height, const std::uint8_t* rows,
                                                  int pitch) {
    if (width < 0 || height < 0 || (rows == nullptr && width > 0 && height > 0)) {
        return std::nullopt;
    }
    std::optional<Region> region = Place(width, height);
    // Ends because each successful Grow enlarges a side and Grow returns false once both are at
    // maxSize_.
    while (!region && Grow()) {
        region = Place(width, height);
    }
    if (!region) {
        return std::nullopt;
    }
    // With a pitch of -16 and a height of 3, row 0 is read at byte 32 and row 2 at byte 0, so the
    // texture gets its rows top down either way.
    for (int row = 0; row < height; ++row) {
        // FreeType's pitch is negative for bitmaps stored bottom up.
        const std::uint8_t* source =
            rows + static_cast<std::ptrdiff_t>(pitch >= 0 ? row : row - (height - 1)) * pitch;
        std::memcpy(&texture_.pixels[Index(region->x, region->y + row, texture_.width)], source,
                    static_cast<std::size_t>(width));
    }
    ++texture_.version;
    return region;
}

std::optional<GlyphAtlas::Region> GlyphAtlas::Place(int width, int height) {
    const int cellWidth = width + 2 * kPadding;
    const int cellHeight = height + 2 * kPadding;
    // Checked before a shelf is opened, since a new shelf would not make room for a cell wider
    // than the texture.
    if (cellWidth > texture_.width) {
        return std::nullopt;
    }
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        // The lowest shelf that fits wins, to waste little height: a cell 12 high goes on a shelf
        // of 14 rather than one of 20.
        if (shelf.height >= cellHeight && texture_.width - shelf.nextX >= cellWidth &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (texture_.height - top < cellHeight) {
            return std::nullopt;
        }
        shelves_.push_back(Shelf{top, cellHeight, 0});
        best = &shelves_.back();
    }
    const Region region{best->nextX + kPadding, best->y + kPadding, width, height};
    best->nextX += cellWidth;
    return region;
}

// Sizes run 256 x 256, 512 x 256, 512 x 512 and so on. The generation stays, because regions
// already handed out remain valid.
bool GlyphAtlas::Grow() {
    int width = texture_.width;
    int height = texture_.height;
    // The shorter side first, so the atlas stays square or twice as wide as tall.
    const bool widen = width < maxSize_ && (width <= height || height >= maxSize_);
    if (widen) {
        width = std::min(width * 2, maxSize_);
    } else if (height < maxSize_) {
        height = std::min(height * 2, maxSize_);
    } else {
        return false;
    }
    std::vector<std::uint8_t> grown(Index(0, height, width), 0);
    // Copied row by row because a wider texture moves the start of each row after the first.
    for (int row = 0; row < texture_.height; ++row) {
        std::memcpy(&grown[Index(0, row, width)], &texture_.pixels[Index(0, row, texture_.width)],
                    static_cast<std::size_t>(texture_.width));
    }
    texture_.pixels = std::move(grown);
    texture_.width = width;
    texture_.height = height;
    ++texture_.version;
    ++reshapes_;
    return true;
}

}  // namespace engine::ui
