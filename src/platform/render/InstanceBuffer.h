#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/Gl.h"

namespace engine {

// What differs between copies of one mesh drawn in one call.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    // 1 where the scene's blob shadow may fall on it, 0 for the caster itself.
    float shadowed;
};

// One buffer of instances for a frame's draws, refilled before each camera's pass.
class InstanceBuffer {
  public:
    InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    void Upload(const std::vector<MeshInstance>& instances);
    // Points the bound vertex array's per-instance attributes (locations 2 to 10) at `first` onwards.
    void BindFrom(size_t first) const;

  private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine
