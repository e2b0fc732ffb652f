/*
 * Streams per-frame vertices and indices to the GPU through one vertex array. The constructor
 * records the layout once, so Upload only has to bind and let Fill rewrite both buffers, which
 * grow when the data no longer fits.
 */
#include "platform/engine/render/GlStreamBuffer.h"

#include <algorithm>

#include <SDL.h>

namespace engine::render {

GlStreamBuffer::GlStreamBuffer(std::size_t vertexSize, std::span<const Attribute> attributes)
    : vertexSize_(vertexSize) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The index buffer binding is stored in the vertex array, so binding the array in Upload
    // brings it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const Attribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.slot);
        glVertexAttribPointer(attribute.slot, attribute.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(vertexSize),
                              reinterpret_cast<const void*>(attribute.offset));
    }
    glBindVertexArray(0);
}

GlStreamBuffer::~GlStreamBuffer() {
    // Deleting needs a current context; without one the names are left alone.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlStreamBuffer::Fill(GLenum target, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    if (bytes > capacity) {
        // Doubling keeps a slowly growing scene from reallocating every frame.
        capacity = std::max(bytes, capacity * 2);
        // Allocates without data. From a capacity of 100, a need of 120 gives 200 bytes and a need
        // of 500 gives 500.
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(target, 0, bytes, data);
    }
}

void GlStreamBuffer::Upload(const void* vertices, std::size_t vertexCount,
                            std::span<const std::uint32_t> indices) {
    glBindVertexArray(vertexArray_);
    // This binding is not part of the vertex array's state, so it has to be made again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    Fill(GL_ARRAY_BUFFER, vertexCapacity_, vertices,
         static_cast<GLsizeiptr>(vertexCount * vertexSize_));
    Fill(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, indices.data(),
         static_cast<GLsizeiptr>(indices.size_bytes()));
}

}  // namespace engine::render
