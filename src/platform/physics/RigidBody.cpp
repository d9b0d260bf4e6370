/*
 * Keeps a body's settings and motion on the component and passes them to the PhysicsBody it is
 * attached to. OnEnable attaches and queues that body and Leave lets go of it; in between, setters
 * store their value first and then forward it, so they also work while no body is attached.
 * Velocities have two homes: Simulated returns the Bullet body while that one carries them, and
 * otherwise the fields here answer.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>
#include <string>

#include "platform/core/Finite.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {

RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      rotationFrozen_(other.rotationFrozen_) {}

RigidBody::~RigidBody() { Leave(); }

void RigidBody::OnEnable() {
    physics_ = &gameObject().world().Service<Physics>();
    PhysicsBody& body = physics_->BodyOf(gameObject());
    // A refused component keeps body_ null and so stays inert: its setters only fill its own
    // fields, and Leave returns at once.
    if (!body.Attach(*this)) {
        Log::Warning(name() + " has a second RigidBody; it does nothing");
        physics_->Left(body);
        return;
    }
    body_ = &body;
    physics_->Queue(body);
}

void RigidBody::OnDisable() { Leave(); }

void RigidBody::Leave() {
    // Leave runs from both OnDisable and the destructor; the null body_ turns the second run into
    // a no-op.
    if (!body_) return;
    PhysicsBody& body = *body_;
    // Cleared before Detach, so Simulated() already answers null while the body lets go.
    body_ = nullptr;
    body.Detach(*this);
    force_ = glm::vec3(0.0f);
    torque_ = glm::vec3(0.0f);
    physics_->Queue(body);
    physics_->Left(body);
}

btRigidBody* RigidBody::Simulated() const { return body_ ? body_->MotionOf(*this) : nullptr; }

void RigidBody::setMass(float mass) {
    ENGINE_ASSERT_FINITE(mass);
    // Written as a negation so that NaN, which fails the comparison, is refused along with 0 and
    // -1.
    if (!(mass > 0.0f))
        throw std::invalid_argument("a rigid body's mass must be positive, not " + std::to_string(mass));
    mass_ = mass;
    if (body_) body_->ApplySettings();
}

void RigidBody::setAngularDrag(float angularDrag) {
    ENGINE_ASSERT_FINITE(angularDrag);
    angularDrag_ = angularDrag;
    if (body_) body_->ApplySettings();
}

void RigidBody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (!body_) return;
    body_->ApplySettings();
    // Bullet does not apply gravity to a sleeping body, so without this the change would show only
    // once something else woke it.
    if (btRigidBody* body = Simulated()) body->activate(true);
}

glm::vec3 RigidBody::velocity() const {
    if (btRigidBody* body = Simulated())
        return body->isActive() ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
    return velocity_;
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
    ENGINE_ASSERT_FINITE(velocity);
    velocity_ = velocity;
    if (btRigidBody* body = Simulated()) {
        body->setLinearVelocity(ToBullet(velocity));
        // Setting zero does not wake the body: a sleeping one stays asleep.
        if (velocity != glm::vec3(0.0f)) body->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* body = Simulated()) {
        return body->isActive() ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
    }
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& angularVelocity) {
    ENGINE_ASSERT_FINITE(angularVelocity);
    angularVelocity_ = rotationFrozen_ ? glm::vec3(0.0f) : angularVelocity;
    if (btRigidBody* body = Simulated()) {
        body->setAngularVelocity(ToBullet(angularVelocity_));
        if (angularVelocity_ != glm::vec3(0.0f)) body->activate(true);
    }
}

void RigidBody::AddForce(const glm::vec3& force) {
    ENGINE_ASSERT_FINITE(force);
    force_ += force;
    if (body_) body_->Pushed();
}

void RigidBody::AddTorque(const glm::vec3& torque) {
    ENGINE_ASSERT_FINITE(torque);
    torque_ += torque;
    if (body_) body_->Pushed();
}

void RigidBody::FreezeRotation(bool freeze) {
    rotationFrozen_ = freeze;
    // Goes through the setter so that the spin stops in the Bullet body as well as in the field.
    if (freeze) setAngularVelocity(glm::vec3(0.0f));
    if (body_) body_->ApplySettings();
}

bool RigidBody::isSleeping() const {
    btRigidBody* body = Simulated();
    return body && !body->isActive();
}

}  // namespace engine
