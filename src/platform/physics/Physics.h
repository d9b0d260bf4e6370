#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class World;
class GameObject;
class PhysicsBody;
class ContactTracker;
class SeamSmoothingDispatcher;

// The rigid-body simulation of a world: one Bullet world, stepped once per fixed step. Rigid bodies and
// colliders join it while they are enabled; contacts are delivered after each step, never from inside Bullet.
class Physics : public Subsystem {
  public:
    static constexpr int kOrder = kOrderPhysics;
    static constexpr float kGravity = -9.81f;

    explicit Physics(World& world);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    ~Physics() override;

    // Moves bodies that code has moved, applies the forces added since the last step, steps Bullet once by
    // exactly `step`, moves the objects to their bodies and delivers contact begin / stay / end.
    void FixedStep(float step) override;

    // The first collider hit by the ray within `distance`; colliders the ray starts inside are not hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                 RaycastHit* hit = nullptr);

    // Whether code has moved the object since its moving body last moved it (a respawn from a contact
    // handler, after this step's move).
    bool MovedSinceStep(const GameObject& object) const;
    // The bodies in the simulation, and a hash of their exact state (positions, orientations, velocities,
    // activation), in the order they joined: equal on every platform for the same input.
    int bodyCount() const;
    uint64_t StateHash() const;

    // Steps taken, and the wall seconds spent inside Bullet's own step: what the rest of a frame is weighed
    // against in --stats. Never read by the game.
    int64_t bulletSteps() const { return bulletSteps_; }
    double bulletSeconds() const { return bulletSeconds_; }

  private:
    friend class Collider;
    friend class RigidBody;

    // The body of an object, made on first use.
    PhysicsBody& BodyOf(GameObject& object);
    // Called once a component has left `body`; an empty body leaves the world.
    void Left(PhysicsBody& body);
    void Queue(PhysicsBody& body);
    // Builds queued bodies and moves bodies whose objects code has moved; looks only at bodies whose objects
    // changed, so a ray or a step in a still course costs nothing here.
    void Prepare();

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<SeamSmoothingDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::unordered_map<const GameObject*, PhysicsBody*> bodyOf_;
    std::vector<PhysicsBody*> queued_;
    // Bodies whose objects changed since the last Prepare, and the list being worked through.
    std::vector<PhysicsBody*> changed_;
    std::vector<PhysicsBody*> changing_;
    // Bodies that left while touching something: kept until their contacts have ended.
    std::vector<std::unique_ptr<PhysicsBody>> retired_;
    uint32_t nextSerial_ = 1;
    int64_t bulletSteps_ = 0;
    double bulletSeconds_ = 0.0;
};

}  // namespace engine
