#include "course/OtherBallShot.h"

#include <stdexcept>

#include "platform/core/World.h"

namespace {

constexpr float kDropBelow = 1.5f;

}  // namespace

void OtherBallShot::OnStart() { StartCoroutine(CreateBall()); }

engine::Routine OtherBallShot::CreateBall() {
    while (true) {
        if (!bullet) throw std::runtime_error("OtherBallShot " + name() + " has no bullet");
        glm::vec3 at = transform().position() - glm::vec3(0.0f, kDropBelow, 0.0f);
        engine::GameObject& ball = gameObject().world().Instantiate(*bullet, at, transform().rotation());
        // The template waits inactive in the scene, so its copies start inactive too.
        ball.setActive(true);
        co_await engine::Seconds{time};
    }
}
