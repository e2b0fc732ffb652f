#include "platform/engine/render/DrawQueue.h"

#include <algorithm>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine::render {

namespace {

// Sort key layout: shader rank in the top byte, then the material's id, then the mesh's, each
// folded into its share of the 64 bits; equal keys only bunch equal state together, so a fold
// that collides costs a state change, never a wrong picture.
constexpr int kMaterialShift = 24;
constexpr std::uint64_t kMaterialMask = (std::uint64_t{1} << 32) - 1;
constexpr std::uint64_t kMeshMask = (std::uint64_t{1} << 24) - 1;

}  // namespace

void DrawQueue::Push(const MeshRenderer& renderer, const Material& material, std::uint32_t rank) {
    const Mesh& mesh = *renderer.mesh();
    const std::uint64_t key = (std::uint64_t{rank} << DrawQueue::kRankShift) |
                              ((material.id() & kMaterialMask) << kMaterialShift) |
                              (mesh.id() & kMeshMask);
    items_.push_back(DrawItem{&renderer, &mesh, &material, &renderer.localToWorldMatrix(), key});
}

void DrawQueue::Sort() {
    std::sort(items_.begin(), items_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.sortKey < b.sortKey; });
}

}  // namespace engine::render
