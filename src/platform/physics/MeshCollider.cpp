/*
 * Chooses a collision shape for the mesh in the object's MeshFilter. Convex meshes try an exact
 * primitive first and fall back to a hull; other meshes become triangles on a static body and a
 * hull, with a warning, on a moving one. A null result means the collider adds nothing to its
 * body.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Shapes.h"
#include "platform/render/MeshFilter.h"

namespace engine {
namespace {

std::unique_ptr<btCollisionShape> PrimitiveShape(const Mesh& mesh, const glm::vec3& scale,
                                                 bool forStaticBody) {
    // A mesh size of (2, 2, 2) at scale (1, -3, 1) gives half extents (1, 3, 1).
    glm::vec3 half = glm::abs(mesh.size * scale) * 0.5f;
    std::unique_ptr<btConvexInternalShape> shape;
    switch (mesh.primitive) {
        case MeshPrimitive::Box:
            shape = std::make_unique<btBoxShape>(ToBullet(half));
            break;
        case MeshPrimitive::Sphere:
            // An unevenly scaled sphere is no sphere any more: null sends MakeShape on to the
            // hull.
            if (half.x == half.y && half.y == half.z) return std::make_unique<ContactSphereShape>(half.x);
            return nullptr;
        case MeshPrimitive::Cylinder:
            // The round section lies across y, so x and z must match while y may differ; otherwise
            // the hull is used.
            if (half.x == half.z) shape = std::make_unique<btCylinderShape>(ToBullet(half));
            break;
        case MeshPrimitive::None:
            break;
    }
    if (shape && forStaticBody) shape->setMargin(0);
    return shape;
}

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale, bool forStaticBody) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
    // An object without a mesh (a group node, a marker) gets a collider that simply has no shape.
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    if (mesh->convex) {
        if (auto primitive = PrimitiveShape(*mesh, scale, forStaticBody)) return primitive;
        return HullShape::Create(*mesh, scale);
    }
    if (forStaticBody) return TriangleMeshShape::Create(*mesh, scale);
    Log::Warning(name() + ": a moving MeshCollider takes the hull of " + mesh->name);
    return HullShape::Create(*mesh, scale);
}

}  // namespace engine
