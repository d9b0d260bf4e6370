/*
 * Eases an object towards a moving target, one call per step.
 */
#include "common/Follow.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/World.h"

namespace follow {

void Step(engine::Transform& follower, const engine::Transform& target, const glm::vec3& offset,
          float smoothing) {
    glm::vec3 destination = target.position() + offset;
    // Smoothing 5 with a step of 0.02 s gives 0.1, a tenth of the remaining way; the clamp keeps a
    // long step from overshooting.
    float t = std::clamp(smoothing * follower.gameObject().world().deltaTime(), 0.0f, 1.0f);
    follower.setPosition(glm::mix(follower.position(), destination, t));
}

}  // namespace follow
