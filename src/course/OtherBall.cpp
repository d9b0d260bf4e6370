/*
 * Checks the ball once a frame, height first and stillness after, and judges contacts separately
 * by the name of the layer touched. Moving only pauses the still-time, so rests of 1.0 s and 1.5 s
 * together reach the 2.5 s limit.
 */
#include "course/OtherBall.h"

#include <glm/geometric.hpp>
#include <stdexcept>

#include "common/GameLayers.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr float kFloorOfTheWorld = -200.0f;

}  // namespace

void OtherBall::OnStart() { rb = engine::RefTo(GetComponent<engine::RigidBody>()); }

void OtherBall::OnFrame() {
    engine::World& world = gameObject().world();
    // Removal waits for the end of the frame, so the still-time below is still counted in this one.
    if (transform().localPosition().y < kFloorOfTheWorld) world.Destroy(gameObject());
    // Looked up again while the reference is empty, so a body that OnStart did not find can still
    // serve.
    if (!rb) rb = engine::RefTo(GetComponent<engine::RigidBody>());
    if (!rb) throw std::runtime_error("obstacle ball " + name() + " has no rigid body");
    if (glm::length(rb->velocity()) != 0.0f) return;
    timeElapsed += world.deltaTime();
    if (timeElapsed >= timeOut) world.Destroy(gameObject());
}

void OtherBall::OnContactBegin(const engine::Collision& collision) {
    engine::World& world = gameObject().world();
    if (world.LayerToName(collision.layer) == gamelayers::kOtherBallDeleteName) world.Destroy(gameObject());
}
