#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>

#include "platform/render/Gl.h"
#include "platform/render/Mesh.h"

namespace engine {

// Vertex buffers of the meshes being drawn, made on first use and freed once their mesh is gone.
class MeshCache {
  public:
    struct Buffers {
        std::weak_ptr<const Mesh> mesh;
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        // A sphere around every vertex, in the mesh's coordinates.
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };

    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    const Buffers& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes nobody holds any more.
    void Prune();

  private:
    static Buffers Upload(const std::shared_ptr<const Mesh>& mesh);
    static void Free(Buffers& buffers);

    std::map<const Mesh*, Buffers> entries_;
};

}  // namespace engine
