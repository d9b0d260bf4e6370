#include "platform/render/MeshCache.h"

#include <cstddef>
#include <vector>

namespace engine {
namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, buffers] : entries_) Free(buffers);
}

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
    std::vector<Vertex> vertices(mesh->positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh->positions[i];
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
    }
    Buffers b;
    b.mesh = mesh;
    b.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &b.vertexArray);
    glBindVertexArray(b.vertexArray);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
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
