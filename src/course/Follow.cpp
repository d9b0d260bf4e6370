/*
 * Moves a follower part of the way towards the ball plus a fixed offset, after finding the ball
 * through GameScript when the reference is still empty.
 */
#include "course/Follow.h"

#include <algorithm>
#include <glm/common.hpp>
#include <stdexcept>

#include "course/GameScript.h"
#include "platform/core/World.h"

namespace follow {

void Step(engine::Transform& follower, const engine::Transform& target, const glm::vec3& offset,
          float smoothing) {
    glm::vec3 destination = target.position() + offset;
    // The share of the remaining distance covered now: smoothing 5 with a step of 0.02 s gives
    // 0.1. The clamp keeps a long step from overshooting, as 0.5 s would give 2.5, and smoothing 0
    // leaves the follower in place.
    float t = std::clamp(smoothing * engine::World::Current().deltaTime(), 0.0f, 1.0f);
    follower.setPosition(glm::mix(follower.position(), destination, t));
}

void CourseStep(engine::Transform& follower, engine::Ref<engine::GameObject>& target, const glm::vec3& offset,
                float smoothing) {
    if (!target) {
        engine::GameObject* system = engine::World::Current().Find("GameSystem");
        GameScript* script = system ? system->GetComponent<GameScript>() : nullptr;
        if (!script) throw std::runtime_error("no GameScript on GameSystem");
        if (engine::Transform* ball = script->getTarget()) target = ball->gameObject().ref();
    }
    if (target) Step(follower, target->transform(), offset, smoothing);
}

}  // namespace follow
