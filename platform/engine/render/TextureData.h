#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

// A picture kept on the CPU; the renderer mirrors it on the GPU and uploads it again whenever
// `version` changes (a glyph atlas grows as new text appears). R8 is coverage (glyphs, soft
// particle dots): it is read as alpha times the vertex colour. RGBA8 is straight (not
// premultiplied) colour times the vertex colour.
struct TextureData {
    enum class Format { R8, RGBA8 };

    std::uint32_t id = 0;  // unique for the life of the program (NextTextureId); 0 is never used
    int width = 0;
    int height = 0;
    Format format = Format::RGBA8;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, tightly packed
    std::uint64_t version = 0;
    bool linearFilter = true;  // false: nearest, for pixel-exact pictures
};

// Ids for TextureData, never reused. Main thread.
inline std::uint32_t NextTextureId() {
    static std::uint32_t next = 0;
    return ++next;
}

}  // namespace engine::render
