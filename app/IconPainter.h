#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/engine/render/RgbaImage.h"

namespace Kestrow::Pelloran::App {

// The game's icon: the character standing on a bar in the dusk sky, drawn by our own renderer
// offscreen and cut to a rounded tile with soft edges. The build draws it once into an icon
// theme's folder (hicolor/NxN/apps/ID.png for every size), which is installed where desktops
// look and from which the window takes its own icon.
class IconPainter {
  public:
    // The sizes a desktop asks for most, from a menu's 16 px to a store page's 512 px.
    static constexpr std::array<int, 8> kSizes{16, 24, 32, 48, 64, 128, 256, 512};
    // The size the window shows: large enough for a dock, small enough to hand over at once.
    static constexpr int kWindowSize = 128;

    // Where the icon of `size` pixels is under an icon theme folder.
    static std::filesystem::path File(const std::filesystem::path& themes, int size);

    // Draws every size into `themes` (made when missing); false with the reason in `error`
    // when nothing can be drawn offscreen or a file cannot be written.
    static bool PaintAll(const std::filesystem::path& themes, std::string& error);

    // The picture shrunk to `size` x `size`, each pixel the average of the area it covers (so
    // a large render shrinks without jagged edges, whatever the ratio). `source` is square.
    static engine::render::RgbaImage Shrink(const engine::render::RgbaImage& source, int size);
    // Makes everything outside the rounded tile transparent, its edge a pixel-wide blend.
    static void CutTile(engine::render::RgbaImage& image);
};

}  // namespace Kestrow::Pelloran::App
