#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Transform.h"

// What the course's and the stage select's follow cameras share.
namespace follow {

// Moves `follower` smoothing × the physics step of the way to the target's position plus `offset`, at most
// all of it; never rotates it.
void Step(engine::Transform& follower, const engine::Transform& target, const glm::vec3& offset,
          float smoothing);

}  // namespace follow
