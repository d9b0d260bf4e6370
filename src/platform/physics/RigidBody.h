#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

class btRigidBody;

namespace engine {

class Physics;
class PhysicsBody;

// Makes its object a moving body of the physics world, shaped by the object's colliders. A static object
// keeps a static body. Settings and velocities may be set at any time, also before the body first steps.
class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody)
  public:
    RigidBody() = default;
    // A copy takes the settings, not the motion or the pending forces.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Angular drag: the fraction of spin lost per second, as an exponential rate. Bodies have no linear drag.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);

    // Exactly zero while the body sleeps.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);

    // Accumulated, applied over the next physics step (Δv = F·step/m) and then cleared; a force wakes the
    // body.
    void AddForce(const glm::vec3& force);
    void AddTorque(const glm::vec3& torque);
    // A frozen body does not turn; freezing also stops its spin.
    void FreezeRotation(bool freeze);
    bool rotationFrozen() const { return rotationFrozen_; }
    bool isSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsBody;

    void Leave();
    // The Bullet body that carries this component's motion, if any.
    btRigidBody* Simulated() const;

    float mass_ = 1.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool rotationFrozen_ = false;
    // The motion while no Bullet body carries it.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
    Physics* physics_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace engine
