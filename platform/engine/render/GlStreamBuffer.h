#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <epoxy/gl.h>

namespace engine::render {

// Vertices and indices rewritten every frame (effects, the UI): one vertex array with its two
// buffers, which grow to the largest frame seen and are then rewritten in place, so a steady
// frame allocates neither on the CPU nor the GPU. Needs a current GL context.
class GlStreamBuffer {
  public:
    // One float attribute of the vertex layout.
    struct Attribute {
        GLuint slot;
        GLint components;
        std::size_t offset;
    };

    GlStreamBuffer(std::size_t vertexSize, std::span<const Attribute> attributes);
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;
    ~GlStreamBuffer();

    // Uploads and leaves the vertex array bound.
    void Upload(const void* vertices, std::size_t vertexCount,
                std::span<const std::uint32_t> indices);

  private:
    static void Fill(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes);

    std::size_t vertexSize_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizeiptr vertexCapacity_ = 0;
    GLsizeiptr indexCapacity_ = 0;
};

}  // namespace engine::render
