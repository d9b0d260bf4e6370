#pragma once

#include <glm/vec3.hpp>

#include "common/Follow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace follow {

// The step of the course's followers: while `target` is empty it asks the GameScript on "GameSystem" for the
// ball (empty until the course preparation has reached it) and does nothing more without one. Throws when the
// scene has no "GameSystem" with a GameScript.
void CourseStep(engine::Transform& follower, engine::Ref<engine::GameObject>& target, const glm::vec3& offset,
                float smoothing);

}  // namespace follow
