#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/engine/render/Mesh.h"

namespace engine::render {

// The GPU copies of meshes, uploaded the first time each is drawn and freed once no renderer
// holds the mesh any more (checked whenever a new mesh arrives). Needs a current GL context.
class GlMeshCache {
  public:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    std::size_t size() const noexcept { return meshes_.size(); }

  private:
    void DropUnused();
    static void Free(GpuMesh& gpu);

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace engine::render
