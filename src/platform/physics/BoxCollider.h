#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A unit box, scaled with the object.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    glm::vec3 center() const override { return center_; }
    void setCenter(const glm::vec3& center);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forStaticBody) const override;

  private:
    glm::vec3 center_{0.0f};
};

}  // namespace engine
