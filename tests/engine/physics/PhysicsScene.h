/*
 * Gives physics tests a world in which one frame is one fixed step, so a count of steps is also a
 * count of frames. Tests place static meshes and moving balls, advance the world, then read bodies
 * or query the physics service.
 */
#pragma once

#include <memory>
#include <string>

#include "TestWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"

// A world stepped one physics step per frame, with helpers for the bodies the game uses.
class PhysicsScene : public TestWorld {
  public:
    static constexpr double kStep = engine::World::kFixedStep;

    void Steps(int count) { Frames(count, kStep); }

    engine::GameObject& Ball(const glm::vec3& position, const std::string& name = "Ball") {
        auto& ball = world.CreateObject(name);
        ball.transform().setPosition(position);
        ball.AddComponent<engine::SphereCollider>();
        ball.AddComponent<engine::RigidBody>();
        return ball;
    }

    engine::GameObject& Solid(std::shared_ptr<const engine::Mesh> mesh, const glm::vec3& position,
                              const std::string& name) {
        auto& solid = world.CreateObject(name);
        // Marked static before the collider is added, and given no RigidBody: solids are scenery
        // that balls hit.
        solid.setStatic(true);
        solid.transform().setPosition(position);
        solid.AddComponent<engine::MeshFilter>(std::move(mesh));
        solid.AddComponent<engine::MeshCollider>();
        return solid;
    }

    engine::Physics& physics() { return world.Service<engine::Physics>(); }

    static engine::RigidBody& Body(engine::GameObject& object) {
        // The object must carry a RigidBody, as those from Ball do; Solid adds none.
        return *object.GetComponent<engine::RigidBody>();
    }
};
