/*
 * Fills the caller's own reference as soon as GameScript knows the ball and follows it from that
 * same call on, so the search by name is repeated only while the reference is empty.
 */
#include "course/CourseFollow.h"

#include <stdexcept>

#include "course/GameScript.h"
#include "platform/core/World.h"

namespace follow {

void CourseStep(engine::Transform& follower, engine::Ref<engine::GameObject>& target, const glm::vec3& offset,
                float smoothing) {
    if (!target) {
        engine::GameObject* system = follower.gameObject().world().Find("GameSystem");
        GameScript* script = system ? system->GetComponent<GameScript>() : nullptr;
        if (!script) throw std::runtime_error("no GameScript on GameSystem");
        if (engine::Transform* ball = script->getTarget()) target = ball->gameObject().ref();
    }
    if (target) Step(follower, target->transform(), offset, smoothing);
}

}  // namespace follow
