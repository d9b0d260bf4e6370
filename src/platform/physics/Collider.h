#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"

class btCollisionShape;

namespace engine {

class Physics;
class PhysicsBody;

// A shape of its object in the physics world. Without a RigidBody on the object it is a static collider.
class Collider : public Component {
  public:
    Collider();
    // A copy takes the settings, never the Bullet shape.
    Collider(const Collider& other);
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The shape at the object's scale, in the object's frame, or null when there is nothing to collide with.
    // A static body's convex shapes have no rounding margin, so that their faces are exact.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forStaticBody) const = 0;
    // Where the shape sits in the object's frame, before scaling.
    virtual glm::vec3 center() const { return glm::vec3(0.0f); }
    // Settings changed: the shape is made anew before the next step.
    void Reshape();

  private:
    friend class PhysicsBody;

    void Leave();
    btCollisionShape* Shape(const glm::vec3& scale, bool forStaticBody);

    Physics* physics_ = nullptr;
    PhysicsBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 shapeScale_{0.0f};
    bool shapeStatic_ = false;
};

}  // namespace engine
