/*
 * Keeps one vertex array with its two buffers per mesh id and uploads them on the first Get. The
 * cache holds meshes only through weak pointers, so it never keeps one alive. A miss first sweeps
 * out entries whose mesh has expired, then uploads the new one; a hit is a plain lookup and
 * touches no GL state.
 */
#include "platform/engine/render/GlMeshCache.h"

#include <cstddef>

#include <SDL.h>

namespace engine::render {

namespace {

const void* ByteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    for (auto& [id, gpu] : meshes_) {
        Free(gpu);
    }
}

void GlMeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
}

void GlMeshCache::DropUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            // Erasing invalidates the iterator, so the walk goes on from the one erase returns.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMeshCache::GpuMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (auto found = meshes_.find(mesh->id()); found != meshes_.end()) {
        return found->second;
    }
    DropUnused();
    GpuMesh gpu;
    gpu.source = mesh;
    gpu.indexCount = static_cast<GLsizei>(mesh->indices().size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound by now; the vertex buffer is
    // instead captured by each glVertexAttribPointer call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(MeshVertex, uv)));
    // Unbound so that a later index buffer binding cannot replace the one recorded here.
    glBindVertexArray(0);
    return meshes_.emplace(mesh->id(), gpu).first->second;
}

}  // namespace engine::render
