/*
 * Keeps a sphere's radius and centre, and calls Reshape after each change once the new value is
 * stored.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Finite.h"
#include "platform/physics/Shapes.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
    ENGINE_ASSERT_FINITE(radius);
    radius_ = radius;
    Reshape();
}

void SphereCollider::setCenter(const glm::vec3& center) {
    ENGINE_ASSERT_FINITE(center);
    center_ = center;
    Reshape();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale, bool) const {
    // Absolute values count a mirrored axis by its size: radius 0.5 under scale (1, -3, 2) gives
    // 1.5.
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<ContactSphereShape>(radius_ * largest);
}

}  // namespace engine
