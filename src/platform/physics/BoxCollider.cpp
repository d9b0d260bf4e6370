/*
 * Builds a Bullet box one unit wide before scaling; a new centre goes through Reshape, so the body
 * is rebuilt.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

#include "platform/core/Finite.h"
#include "platform/physics/BulletMath.h"

namespace engine {

void BoxCollider::setCenter(const glm::vec3& center) {
    ENGINE_ASSERT_FINITE(center);
    center_ = center;
    Reshape();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale, bool forStaticBody) const {
    // Bullet takes half extents: scale (2, -4, 1) gives (1, 2, 0.5), with the sign dropped.
    auto box = std::make_unique<btBoxShape>(ToBullet(glm::abs(scale) * 0.5f));
    if (forStaticBody) box->setMargin(0);
    return box;
}

}  // namespace engine
