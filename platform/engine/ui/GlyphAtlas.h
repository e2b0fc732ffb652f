#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/render/TextureData.h"

namespace engine::ui {

// Coverage bitmaps of glyphs packed on shelves into one R8 texture. The texture starts small
// and doubles (its shorter side first) when a glyph does not fit; what is already packed
// keeps its texel position, so only normalised coordinates change, and they are computed
// when drawing. The texture's version goes up with every change of its pixels.
//
// At the largest size a full atlas refuses the glyph; the owner then Clears it (every
// region is forgotten and the generation goes up) and packs again.
class GlyphAtlas {
  public:
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    static constexpr int kDefaultInitialSize = 256;
    // 2048 x 2048 is 4 MiB and accepted by every GL ES 3.0 device.
    static constexpr int kDefaultMaxSize = 2048;

    explicit GlyphAtlas(int initialSize = kDefaultInitialSize, int maxSize = kDefaultMaxSize);

    // Copies a `width` x `height` coverage bitmap (rows top to bottom, `pitch` bytes apart)
    // into free space. Nothing when it cannot fit even in the largest texture.
    std::optional<Region> Add(int width, int height, const std::uint8_t* rows, int pitch);
    void Clear();

    const render::TextureData& texture() const noexcept { return texture_; }
    // Goes up when Clear forgets every region.
    std::uint64_t generation() const noexcept { return generation_; }
    // Goes up whenever any atlas changes size or starts again, which moves the normalised
    // coordinates of glyphs already drawn: a frame that saw it change is drawn again.
    static std::uint64_t reshapeCount() noexcept { return reshapes_; }

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };

    std::optional<Region> Place(int width, int height);
    bool Grow();

    render::TextureData texture_;
    std::vector<Shelf> shelves_;
    int initialSize_;
    int maxSize_;
    std::uint64_t generation_ = 0;
    static inline std::uint64_t reshapes_ = 0;
};

}  // namespace engine::ui
