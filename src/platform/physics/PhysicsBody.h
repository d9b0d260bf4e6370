#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

// What one object is in the Bullet world: the shapes of its enabled colliders on one Bullet body, which moves
// when the object has an enabled RigidBody and is not static. Shapes are built lazily: a change takes the
// body out of the world at once, and Build puts it back before Bullet next looks at it.
class PhysicsBody final : TransformWatcher {
  public:
    // A body whose object moves goes on `changed` once, for the next Prepare to look at.
    PhysicsBody(GameObject& object, uint32_t serial, btDiscreteDynamicsWorld& world,
                std::vector<PhysicsBody*>& changed);
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;
    ~PhysicsBody();

    GameObject& object() const { return object_; }
    uint32_t serial() const { return serial_; }
    // The component that moves this body; null for a static body.
    RigidBody* rigidbody() const { return moving_ ? rigidbody_ : nullptr; }
    bool empty() const { return colliders_.empty() && !rigidbody_; }
    // The Bullet body while it moves in the world.
    btRigidBody* moving() const { return moving_ && inWorld_ ? body_.get() : nullptr; }
    // The Bullet body that holds this component's velocities, in the world or waiting for a Build.
    btRigidBody* MotionOf(const RigidBody& rigidbody) const {
        return carriesMotion_ && rigidbody_ == &rigidbody ? body_.get() : nullptr;
    }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Returns false when the object already has a RigidBody.
    bool Attach(RigidBody& rigidbody);
    void Detach(RigidBody& rigidbody);
    // Out of the world until Build.
    void Invalidate();
    void Build();
    // Follows code that moved the object; false when its scale changed, which needs a Build. The two below
    // run for every body every step, and most bodies are static and still: that case stays inline.
    bool PushIfMoved() { return !inWorld_ || transform_.version() == syncedVersion_ || Push(); }
    // The RigidBody has forces waiting for the next step.
    void Pushed() { pushed_ = true; }
    void ApplyForces() {
        if (pushed_) ApplyPushed();
    }
    // The object follows its moving body.
    void Pull() {
        if (moving_ && inWorld_) PullMoving();
    }
    // Code has moved the object of a moving body since the body last moved it.
    bool movedByCode() const { return moving_ && inWorld_ && transform_.version() != syncedVersion_; }
    // Re-applies the RigidBody's settings to the moving body.
    void ApplySettings();
    // Lets go of the components when the physics world ends before them.
    void Orphan();
    // A body that left the world while touching something keeps its object until its contacts end.
    void KeepObject();

    bool queued = false;
    // On the list of bodies whose objects changed.
    bool changeListed = false;
    // Pairs this body was part of at the last step.
    int contacts = 0;

  private:
    void TransformChanged() override;
    void TransformGone() override;
    bool Push();
    void ApplyPushed();
    void PullMoving();
    void SetPose();
    btCollisionShape* ComposeShape(const glm::vec3& scale);

    GameObject& object_;
    const Transform& transform_;
    uint32_t serial_;
    btDiscreteDynamicsWorld& world_;
    std::vector<PhysicsBody*>& changed_;
    std::vector<Collider*> colliders_;
    RigidBody* rigidbody_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    btEmptyShape nothing_;
    bool inWorld_ = false;
    bool moving_ = false;
    // Whether the Bullet body holds the RigidBody's velocities (else the component does).
    bool carriesMotion_ = false;
    bool pushed_ = false;
    bool watching_ = true;
    unsigned syncedVersion_ = 0;
    glm::vec3 builtScale_{0.0f};
    std::shared_ptr<GameObject> keptObject_;
};

}  // namespace engine
