/*
 * Takes six clip planes from a view-projection matrix and tests spheres against them.
 */
#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // glm stores columns, so transposing makes rows indexable. Clip space needs -w ≤ x ≤ w, which
    // gives the planes w + x ≥ 0 and w - x ≥ 0.
    glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        size_t pair = static_cast<size_t>(axis) * 2;
        planes_[pair] = rows[3] + rows[axis];
        planes_[pair + 1] = rows[3] - rows[axis];
    }
    // Scaling all four components turns the plane value into a distance comparable with a radius.
    for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::MayContain(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace engine
