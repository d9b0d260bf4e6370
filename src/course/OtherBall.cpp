#include "course/OtherBall.h"

#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr float kFloorOfTheWorld = -200.0f;

}  // namespace

void OtherBall::OnFrame() {
    engine::World& world = engine::World::Current();
    // Removal waits for the end of the frame, so the still-time below is still counted in this one.
    if (transform().localPosition().y < kFloorOfTheWorld) world.Destroy(gameObject());
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) throw std::runtime_error("obstacle ball " + name() + " has no rigid body");
    if (glm::length(body->velocity()) != 0.0f) return;
    timeElapsed += world.deltaTime();
    if (timeElapsed >= timeOut) world.Destroy(gameObject());
}

void OtherBall::OnContactBegin(const engine::Collision& collision) {
    if (engine::World::Current().LayerToName(collision.layer) == "OtherBallDelete") {
        engine::World::Current().Destroy(gameObject());
    }
}
