#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/engine/render/TextureData.h"

namespace engine::render {

// The GPU copies of TextureData, by id: uploaded when first drawn and again whenever the
// picture's `version` changes; freed after kIdleFrames frames unused (the TextureData may be
// gone; nothing tells us). No texture, or a broken one (its pixels do not match its size),
// binds a white pixel. Needs a current GL context.
class GlTextureCache {
  public:
    static constexpr std::uint64_t kIdleFrames = 600;  // ten seconds at 60 frames a second

    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // Binds the texture to unit 0; true when it is coverage (R8).
    bool Bind(const TextureData* texture);
    // Once a frame, before drawing.
    void BeginFrame();
    std::size_t size() const noexcept { return textures_.size(); }

  private:
    struct GpuTexture {
        GLuint name = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        bool broken = false;
    };

    GLuint White();
    static bool Upload(GpuTexture& gpu, const TextureData& texture);

    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    GLuint white_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::render
