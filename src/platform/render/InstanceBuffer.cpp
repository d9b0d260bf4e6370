/*
 * Streams per-instance data to the GPU and describes its layout to the bound vertex array. Upload
 * comes before the draws, and BindFrom then selects where a draw's instances start. A GL context
 * must be current from construction to destruction.
 */
#include "platform/render/InstanceBuffer.h"

#include <cstddef>

namespace engine {
namespace {

// A matrix takes one location per column: the model uses 2 to 5 and the normal matrix 6 to 8. The
// shaders' locations must match.
constexpr GLuint kModel = 2;
constexpr GLuint kNormalMatrix = 6;
constexpr GLuint kColor = 9;
constexpr GLuint kShadowed = 10;

void Attribute(GLuint location, GLint floats, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(offset));
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

InstanceBuffer::InstanceBuffer() { glGenBuffers(1, &buffer_); }

InstanceBuffer::~InstanceBuffer() { glDeleteBuffers(1, &buffer_); }

void InstanceBuffer::Upload(const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance));
    // A fresh store each pass, so that the driver need not wait for the previous pass's draws.
    if (instances.size() > capacity_) capacity_ = instances.size();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void InstanceBuffer::BindFrom(size_t first) const {
    // Each attribute pointer records the buffer bound at that moment, so this must come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The start goes into the pointers because OpenGL 3.3 and ES 3.0 have no draw call with a base
    // instance.
    size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
        Attribute(kModel + column, 4, base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
    }
    for (GLuint column = 0; column < 3; ++column) {
        Attribute(kNormalMatrix + column, 3,
                  base + offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3));
    }
    Attribute(kColor, 4, base + offsetof(MeshInstance, color));
    Attribute(kShadowed, 1, base + offsetof(MeshInstance, shadowed));
}

}  // namespace engine
