#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::render {

// A picture in memory: 8-bit straight RGBA, rows top to bottom, tightly packed.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const noexcept { return width <= 0 || height <= 0; }
    // Caller bug out of range: reads (0, 0, 0, 0) instead.
    glm::u8vec4 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return glm::u8vec4(0);
        }
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
};

}  // namespace engine::render
