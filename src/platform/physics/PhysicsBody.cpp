/*
 * Joins an object's colliders and its optional RigidBody into one Bullet body. Changes to the
 * components invalidate the body, which takes it out of the world until Build composes its shape
 * and adds it again. A plain move of the object goes through Push without a rebuild, and
 * PullMoving carries simulated motion back to the transform. The transform's version, stored
 * whenever the two sides agree, separates moves made by code from those made here. Colliders and
 * the RigidBody are held by plain pointers, so they must leave, or be cut off by Orphan, before
 * they die.
 */
#include "platform/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SeamSmoothingDispatcher.h"

namespace engine {
namespace {

constexpr btScalar kFriction = 0.6f;
constexpr btScalar kRestitution = 0.0f;
// Speeds below which a body counts as resting and, after Bullet's two seconds, falls asleep.
constexpr btScalar kSleepSpeed = 0.1f;
constexpr btScalar kSleepSpin = 0.2f;

// Angular drag is a rate of exponential decay per second; Bullet keeps (1 − damping) of the speed per second.
btScalar Damping(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

}  // namespace

PhysicsBody::PhysicsBody(GameObject& object, uint32_t serial, btDiscreteDynamicsWorld& world,
                         std::vector<PhysicsBody*>& changed)
    : object_(object), transform_(object.transform()), serial_(serial), world_(world), changed_(changed) {
    object_.transform().setWatcher(this);
}

PhysicsBody::~PhysicsBody() {
    // A world going down frees its objects before its physics.
    if (watching_) object_.transform().setWatcher(nullptr);
    // The change list holds plain pointers, so a listed body has to take itself out.
    if (changeListed) changed_.erase(std::remove(changed_.begin(), changed_.end(), this), changed_.end());
    Invalidate();
}

void PhysicsBody::TransformGone() { watching_ = false; }

void PhysicsBody::TransformChanged() {
    // Many changes between two Prepare calls make one entry; Prepare resets the flag.
    if (changeListed) return;
    changeListed = true;
    changed_.push_back(this);
}

void PhysicsBody::Add(Collider& collider) { colliders_.push_back(&collider); }

void PhysicsBody::Remove(Collider& collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

bool PhysicsBody::Attach(RigidBody& rigidbody) {
    // An object has one RigidBody at a time: a second is refused and the first stays.
    if (rigidbody_) return false;
    rigidbody_ = &rigidbody;
    // Makes the next Build start the Bullet body with the velocities stored in this component.
    carriesMotion_ = false;
    pushed_ = true;
    return true;
}

void PhysicsBody::Detach(RigidBody& rigidbody) {
    if (rigidbody_ != &rigidbody) return;
    // The velocities go back to the component, so attaching it again continues the motion. If
    // Build never handed them over, the component's own values are still the current ones.
    if (carriesMotion_ && body_) {
        rigidbody.velocity_ = ToGlm(body_->getLinearVelocity());
        rigidbody.angularVelocity_ = ToGlm(body_->getAngularVelocity());
    }
    carriesMotion_ = false;
    rigidbody_ = nullptr;
}

void PhysicsBody::Invalidate() {
    // The body leaves the world while its old shape is still in place, because Bullet's cached
    // contact pairs were made for that shape.
    if (inWorld_) world_.removeRigidBody(body_.get());
    inWorld_ = false;
    // The old shapes may go before the next Build.
    if (body_) body_->setCollisionShape(&nothing_);
    // The compound refers to the colliders' shapes without owning them, so it must go before they
    // are replaced.
    compound_.reset();
}

btCollisionShape* PhysicsBody::ComposeShape(const glm::vec3& scale) {
    std::vector<std::pair<btCollisionShape*, glm::vec3>> parts;
    for (Collider* collider : colliders_) {
        if (btCollisionShape* shape = collider->Shape(scale, !moving_)) {
            // The centre is given before scaling: (1, 0, 0) at scale 2 puts the shape 2 units
            // along x.
            parts.emplace_back(shape, collider->center() * scale);
        }
    }
    // A moving body without shapes still falls and carries velocity, so it gets the empty shape; a
    // static one has no reason to be in the world, and Build stops on null.
    if (parts.empty()) return moving_ ? &nothing_ : nullptr;
    // A single centred shape is used directly. This keeps a lone sphere recognisable as one, which
    // Build needs for its sweep settings.
    if (parts.size() == 1 && parts[0].second == glm::vec3(0.0f)) return parts[0].first;
    compound_ = std::make_unique<btCompoundShape>();
    for (const auto& [shape, offset] : parts) {
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBullet(offset));
        compound_->addChildShape(local, shape);
    }
    return compound_.get();
}

void PhysicsBody::Build() {
    Invalidate();
    glm::vec3 scale = object_.transform().lossyScale();
    moving_ = rigidbody_ && !object_.isStatic();
    btCollisionShape* shape = ComposeShape(scale);
    // Push compares against this scale: shapes have it built in, so a different one calls for a
    // rebuild.
    builtScale_ = scale;
    syncedVersion_ = object_.transform().version();
    if (!shape) return;
    if (!body_) {
        body_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape));
        body_->setUserPointer(this);
        // The user pointer leads from a Bullet object back to this body for contacts and rays; the
        // index holds the serial for the contact keys.
        body_->setUserIndex(static_cast<int>(serial_));
    } else {
        body_->setCollisionShape(shape);
    }
    body_->setFriction(kFriction);
    body_->setRestitution(kRestitution);
    // The pose comes before ApplySettings, because the inertia tensor computed there depends on
    // the orientation.
    SetPose();
    if (moving_) {
        ApplySettings();
        body_->setSleepingThresholds(kSleepSpeed, kSleepSpin);
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            // A sweep of the whole sphere stops it at thin walls it would otherwise cross within a step.
            btScalar radius = static_cast<btSphereShape*>(shape)->getRadius();
            // The sweep starts once a step moves the body more than half its radius: 0.25 units
            // for a radius of 0.5.
            body_->setCcdMotionThreshold(0.5f * radius);
            body_->setCcdSweptSphereRadius(radius);
            // A sphere's inertia is the same about every axis: it has no gyroscopic torque to compute.
            body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        } else {
            body_->setCcdMotionThreshold(0);
            body_->setFlags(body_->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        // Only the first build after attaching, or after a static spell, takes the component's
        // velocities. Later rebuilds keep the motion the Bullet body already has.
        if (!carriesMotion_) {
            body_->setLinearVelocity(ToBullet(rigidbody_->velocity_));
            body_->setAngularVelocity(ToBullet(rigidbody_->angularVelocity_));
            carriesMotion_ = true;
        }
        body_->forceActivationState(ACTIVE_TAG);
    } else {
        // Zero mass is what makes a body static for Bullet, and it has to be set before the body
        // is added to the world.
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setCcdMotionThreshold(0);
        carriesMotion_ = false;
    }
    SeamSmoothingDispatcher::Watch(*body_, !moving_);
    world_.addRigidBody(body_.get());
    inWorld_ = true;
}

void PhysicsBody::ApplySettings() {
    if (!moving_ || !body_ || !rigidbody_) return;
    const RigidBody& rb = *rigidbody_;
    btVector3 inertia(0, 0, 0);
    body_->getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
    // Mass comes before gravity, since setGravity turns the acceleration into a force using the
    // mass.
    body_->setMassProps(rb.mass_, inertia);
    body_->updateInertiaTensor();
    body_->setDamping(0, Damping(rb.angularDrag_));
    body_->setAngularFactor(rb.rotationFrozen_ ? 0.0f : 1.0f);
    if (rb.useGravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(world_.getGravity());
    } else {
        // Without this flag, adding the body to the world would give it the world's gravity again.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsBody::SetPose() {
    const Transform& transform = object_.transform();
    btTransform pose(ToBullet(transform.rotation()), ToBullet(transform.position()));
    body_->setWorldTransform(pose);
    // Bullet keeps a separate pose for interpolation; setting both leaves no trace of the old
    // place after a jump.
    body_->setInterpolationWorldTransform(pose);
}

bool PhysicsBody::Push() {
    syncedVersion_ = transform_.version();
    if (object_.transform().lossyScale() != builtScale_) return false;
    SetPose();
    if (moving_) {
        // A sleeping body would otherwise hang where code put it.
        body_->activate(true);
    } else {
        // Physics turned off the refresh of all bounds in each step, so a moved static body must
        // update its own or the broadphase would look for it in the old place.
        world_.updateSingleAabb(body_.get());
    }
    return true;
}

void PhysicsBody::ApplyPushed() {
    if (!rigidbody_) return;
    pushed_ = false;
    RigidBody& rb = *rigidbody_;
    if (btRigidBody* body = moving()) {
        if (rb.force_ != glm::vec3(0.0f)) body->applyCentralForce(ToBullet(rb.force_));
        if (rb.torque_ != glm::vec3(0.0f)) body->applyTorque(ToBullet(rb.torque_));
        // Adding a force does not wake a sleeping Bullet body, so it is woken here, but only when
        // there is something to apply.
        if (rb.force_ != glm::vec3(0.0f) || rb.torque_ != glm::vec3(0.0f)) body->activate(true);
    }
    // Forces last one step. They are cleared even when no moving body took them, so they cannot
    // pile up and act later.
    rb.force_ = glm::vec3(0.0f);
    rb.torque_ = glm::vec3(0.0f);
}

void PhysicsBody::PullMoving() {
    btRigidBody* body = body_.get();
    // A sleeping body has not moved, so its object is left alone and no change is reported.
    if (!body->isActive()) return;
    const btTransform& pose = body->getWorldTransform();
    Transform& transform = object_.transform();
    transform.setPosition(ToGlm(pose.getOrigin()));
    // With rotation frozen the object keeps the rotation it has, free of rounding from the trip
    // through Bullet.
    if (!rigidbody_->rotationFrozen_) {
        if (transform.parent()) {
            transform.setRotation(ToGlm(pose.getRotation()));
        } else {
            // Without a parent, local and world rotation are the same.
            transform.setLocalRotation(ToGlm(pose.getRotation()));
        }
    }
    // Read after the writes above, so that this move is not taken for one made by code.
    syncedVersion_ = transform.version();
}

void PhysicsBody::Orphan() {
    for (Collider* collider : colliders_) {
        collider->body_ = nullptr;
        collider->physics_ = nullptr;
    }
    if (rigidbody_) {
        rigidbody_->body_ = nullptr;
        rigidbody_->physics_ = nullptr;
    }
    colliders_.clear();
    rigidbody_ = nullptr;
    Invalidate();
}

// Shares ownership of the object while the body is retired, so the end events can still name it.
// The result is null if the object is already being destroyed.
void PhysicsBody::KeepObject() { keptObject_ = object_.weak_from_this().lock(); }

}  // namespace engine
