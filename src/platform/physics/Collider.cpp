/*
 * Ties a collider to the body of its object: enabling adds it and queues a rebuild, disabling or
 * destroying takes it out again. The Bullet shape is made on demand and kept until the scale, the
 * static flag or a setting changes.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other) {}

Collider::~Collider() { Leave(); }

void Collider::OnEnable() {
    physics_ = &gameObject().world().Service<Physics>();
    body_ = &physics_->BodyOf(gameObject());
    body_->Add(*this);
    physics_->Queue(*body_);
}

void Collider::OnDisable() { Leave(); }

void Collider::Leave() {
    if (!body_) return;
    PhysicsBody& body = *body_;
    // Cleared first, so the destructor's Leave after OnDisable does nothing.
    body_ = nullptr;
    body.Remove(*this);
    physics_->Queue(body);
    // This comes last because an emptied body may be destroyed here, and is dropped from the queue
    // again.
    physics_->Left(body);
}

void Collider::Reshape() {
    if (body_) physics_->Queue(*body_);
    shape_.reset();
}

btCollisionShape* Collider::Shape(const glm::vec3& scale, bool forStaticBody) {
    if (!shape_ || shapeScale_ != scale || shapeStatic_ != forStaticBody) {
        shape_ = MakeShape(scale, forStaticBody);
        shapeScale_ = scale;
        shapeStatic_ = forStaticBody;
    }
    return shape_.get();
}

}  // namespace engine
