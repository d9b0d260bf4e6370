#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The six planes of a camera's view volume, taken from its view-projection matrix (OpenGL clip space).
class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes: near-misses at corners count as in.
    bool MayContain(const glm::vec3& centre, float radius) const;

  private:
    // Inside where dot(plane.xyz, p) + plane.w ≥ 0; xyz is of unit length.
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
