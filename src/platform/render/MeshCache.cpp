/*
 * Keeps one set of OpenGL buffers per mesh address, with only a weak pointer to the mesh, so the
 * cache never keeps a mesh alive. Get uploads on a miss or when the address has been reused; Prune
 * and the destructor delete what is left. The GL context must be current for all of them, at
 * destruction too.
 */
#include "platform/render/MeshCache.h"

#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

namespace engine {
namespace {

// The interleaved layout of the vertex buffer; the attribute pointers in Upload take their stride
// and offsets from it.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, buffers] : entries_) Free(buffers);
}

// The mesh must not be null, as Upload reads it. The reference outlasts later insertions, since
// map nodes do not move, and ends when its own entry is erased.
const MeshCache::Buffers& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    // A new mesh may live where a freed one did: the weak pointer tells them apart.
    if (it != entries_.end() && it->second.mesh.lock() != mesh) {
        Free(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Upload(mesh)).first;
    return it->second;
}

void MeshCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

MeshCache::Buffers MeshCache::Upload(const std::shared_ptr<const Mesh>& mesh) {
    const Mesh& drawn = *mesh;
    std::vector<Vertex> vertices(drawn.positions.size());
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = drawn.positions[i];
        vertices[i].normal = i < drawn.normals.size() ? drawn.normals[i] : glm::vec3(0, 1, 0);
        // The first vertex starts the box, so a mesh away from the origin is not stretched to
        // include it.
        low = i == 0 ? drawn.positions[i] : glm::min(low, drawn.positions[i]);
        high = i == 0 ? drawn.positions[i] : glm::max(high, drawn.positions[i]);
    }
    Buffers b;
    b.mesh = mesh;
    b.indexCount = static_cast<GLsizei>(drawn.indices.size());
    b.centre = (low + high) * 0.5f;
    // Measured to the farthest vertex: a unit cube gets about 0.87.
    for (const glm::vec3& p : drawn.positions) b.radius = glm::max(b.radius, glm::distance(p, b.centre));
    glGenVertexArrays(1, &b.vertexArray);
    glBindVertexArray(b.vertexArray);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.indices);
    // The vertex array records this binding, so it must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.indices.size() * sizeof(uint32_t)),
                 drawn.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    return b;
}

void MeshCache::Free(Buffers& buffers) {
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteBuffers(1, &buffers.indices);
    glDeleteVertexArrays(1, &buffers.vertexArray);
}

}  // namespace engine
