#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    glm::vec3 center() const override { return center_; }
    void setCenter(const glm::vec3& center);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forStaticBody) const override;

  private:
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f};
};

}  // namespace engine
