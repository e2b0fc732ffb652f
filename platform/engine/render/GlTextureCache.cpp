/*
 * Mirrors CPU pictures as GL textures and picks what a draw samples. Bind creates or refreshes the
 * entry for a picture's id and stamps it with the frame counter; BeginFrame advances that counter
 * and uses the stamps to drop idle entries. Pictures that fail the size check in Upload stay in
 * the map marked broken, and White stands in for them.
 */
#include "platform/engine/render/GlTextureCache.h"

#include <array>
#include <cstddef>

#include <SDL.h>

#include "platform/engine/Log.h"

namespace engine::render {

GlTextureCache::~GlTextureCache() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    for (auto& [id, gpu] : textures_) {
        glDeleteTextures(1, &gpu.name);
    }
    if (white_ != 0) {
        glDeleteTextures(1, &white_);
    }
}

GLuint GlTextureCache::White() {
    if (white_ == 0) {
        constexpr std::array<std::uint8_t, 4> kWhite{255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite.data());
        // The default minifying filter expects mipmaps, and with this single level the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void GlTextureCache::BeginFrame() {
    ++frame_;
    // The map is swept only every kIdleFrames frames, so an entry goes after 601 to 1200 idle
    // frames: last used in frame 599 it is freed at 1200, last used in frame 600 it stays until
    // 1800.
    if (frame_ % kIdleFrames != 0) {
        return;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kIdleFrames) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool GlTextureCache::Upload(GpuTexture& gpu, const TextureData& texture) {
    const bool coverage = texture.format == TextureData::Format::R8;
    const std::size_t bytesPerPixel = coverage ? 1 : 4;
    const std::size_t expected = texture.width > 0 && texture.height > 0
                                     ? static_cast<std::size_t>(texture.width) *
                                           static_cast<std::size_t>(texture.height) * bytesPerPixel
                                     : 0;
    if (expected == 0 || texture.pixels.size() != expected) {
        Log::Error("Texture {} is {}x{} with {} bytes of pixels; drawn white", texture.id,
                   texture.width, texture.height, texture.pixels.size());
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    // Rows are tightly packed. With GL's default alignment of 4, a 10 pixel wide R8 row would be
    // read as 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels.data());
    const GLint filter = texture.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool GlTextureCache::Bind(const TextureData* texture) {
    glActiveTexture(GL_TEXTURE0);
    if (texture == nullptr) {
        glBindTexture(GL_TEXTURE_2D, White());
        return false;
    }
    auto [it, added] = textures_.try_emplace(texture->id);
    GpuTexture& gpu = it->second;
    if (added) {
        glGenTextures(1, &gpu.name);
    }
    // A new entry's version is 0, which a picture's own version may equal, so `added` forces the
    // first upload.
    if (added || gpu.version != texture->version) {
        gpu.broken = !Upload(gpu, *texture);
        // Recorded after a failure too, so a broken picture is checked and logged once per
        // version, not on each draw.
        gpu.version = texture->version;
    }
    gpu.lastUsedFrame = frame_;
    if (gpu.broken) {
        glBindTexture(GL_TEXTURE_2D, White());
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    return texture->format == TextureData::Format::R8;
}

}  // namespace engine::render
