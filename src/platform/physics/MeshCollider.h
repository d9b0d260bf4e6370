#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// The shape of the mesh in its object's MeshFilter, scaled with the object: the exact solid for boxes,
// spheres and cylinders, the hull for other convex meshes, and for any other mesh a triangle mesh when the
// body is static, its hull when it moves. The mesh is read when the shape is made.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
  protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forStaticBody) const override;
};

}  // namespace engine
