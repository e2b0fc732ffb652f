#pragma once

#include <filesystem>
#include <optional>

#include "platform/engine/render/RgbaImage.h"

namespace engine::render {

// Frames as PNG files: what the program's --screenshot writes and what image tests read back.
class Screenshot {
  public:
    // False (and one log line) when the image is empty or the file cannot be written.
    static bool SavePng(const RgbaImage& image, const std::filesystem::path& file);
    // Any picture stb can read, as RGBA; nothing (and one log line) when it cannot.
    static std::optional<RgbaImage> LoadPng(const std::filesystem::path& file);
    // Turns rows bottom-to-top (GL's read-back order) into top-to-bottom, in place.
    static void FlipRows(RgbaImage& image);
};

}  // namespace engine::render
