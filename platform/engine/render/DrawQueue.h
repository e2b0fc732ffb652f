#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/render/Frustum.h"

namespace engine::render {

class Material;
class Mesh;
class MeshRenderer;

// One opaque draw of a frame: which mesh, with which material, where.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const glm::mat4* world = nullptr;  // the renderer's cached matrix, valid for the frame
    std::uint64_t sortKey = 0;
};

// The opaque part of one camera's frame: the visible renderers inside the frustum, sorted by
// shader and material so that the backend changes state as little as it can. The buffer is
// kept from frame to frame, so a steady frame does not allocate.
class DrawQueue {
  public:
    static constexpr int kRankShift = 56;  // the shader rank is the key's top byte
    static std::uint32_t RankOf(const DrawItem& item) noexcept {
        return static_cast<std::uint32_t>(item.sortKey >> kRankShift);
    }

    // `shaderRank` maps a material's shader to a small number (its program); items sort by it
    // first, then by material, then by mesh.
    template <typename ShaderRank>
    void Build(std::span<MeshRenderer* const> renderers, const Frustum& frustum,
               const Material& fallback, ShaderRank&& shaderRank);

    std::span<const DrawItem> items() const noexcept { return items_; }
    std::size_t culledCount() const noexcept { return culled_; }

  private:
    void Push(const MeshRenderer& renderer, const Material& material, std::uint32_t rank);
    void Sort();

    std::vector<DrawItem> items_;
    std::size_t culled_ = 0;
};

}  // namespace engine::render

#include "platform/engine/render/MeshRenderer.h"

namespace engine::render {

template <typename ShaderRank>
void DrawQueue::Build(std::span<MeshRenderer* const> renderers, const Frustum& frustum,
                      const Material& fallback, ShaderRank&& shaderRank) {
    items_.clear();
    culled_ = 0;
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->visible() || renderer->mesh() == nullptr ||
            renderer->mesh()->indices().empty()) {
            continue;
        }
        if (!frustum.Intersects(renderer->bounds())) {
            ++culled_;
            continue;
        }
        const Material& material =
            renderer->sharedMaterial() != nullptr ? *renderer->sharedMaterial() : fallback;
        Push(*renderer, material, shaderRank(material));
    }
    Sort();
}

}  // namespace engine::render
