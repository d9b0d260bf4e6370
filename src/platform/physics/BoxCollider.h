#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box, scaled with the object.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);
    glm::vec3 center() const override { return center_; }
    void setCenter(const glm::vec3& center);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forStaticBody) const override;

  private:
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
};

}  // namespace engine
