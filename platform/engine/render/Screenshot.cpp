/*
 * Moves RGBA pictures between memory and PNG files through stb, four bytes a pixel with tightly
 * packed rows. Failures are logged and come back as false or an empty optional. Saving keeps the
 * rows in the order it finds them, so a bottom-up picture has to go through FlipRows first.
 */
#include "platform/engine/render/Screenshot.h"

#include <algorithm>
#include <cstddef>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/engine/Log.h"

namespace engine::render {

namespace {

constexpr int kChannels = 4;

}  // namespace

bool Screenshot::SavePng(const RgbaImage& image, const std::filesystem::path& file) {
    // Negative sizes count as zero before the cast, which would otherwise turn them into huge
    // unsigned numbers.
    const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                                 static_cast<std::size_t>(std::max(image.height, 0)) * kChannels;
    if (image.empty() || image.pixels.size() != expected) {
        Log::Error("Screenshot of {}x{} pixels is empty or torn; {} not written", image.width,
                   image.height, file.string());
        return false;
    }
    const int written = stbi_write_png(file.string().c_str(), image.width, image.height, kChannels,
                                       image.pixels.data(), image.width * kChannels);
    if (written == 0) {
        Log::Error("Cannot write the screenshot {}", file.string());
        return false;
    }
    return true;
}

std::optional<RgbaImage> Screenshot::LoadPng(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for four channels makes stb convert grey or RGB files, so the size below uses
    // kChannels, not the file's own count in `channels`.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, kChannels);
    if (data == nullptr) {
        Log::Error("Cannot read the picture {}: {}", file.string(), stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    const std::size_t size =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels;
    image.pixels.assign(data, data + size);
    stbi_image_free(data);
    return image;
}

void Screenshot::FlipRows(RgbaImage& image) {
    if (image.empty()) {
        return;
    }
    const std::size_t row = static_cast<std::size_t>(image.width) * kChannels;
    auto* pixels = image.pixels.data();
    // Swaps the outer pair and works inwards: of 5 rows, 0 and 4 then 1 and 3 trade places and row
    // 2 stays.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(image.height) - 1; top < bottom;
         ++top, --bottom) {
        std::swap_ranges(pixels + top * row, pixels + (top + 1) * row, pixels + bottom * row);
    }
}

}  // namespace engine::render
