#pragma once

#include <btBulletCollisionCommon.h>

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

// A plane n·p = offset in a shape's own frame.
struct Plane {
    btVector3 normal;
    btScalar offset;
};

// The plane of a triangle facing the way cross(b − a, c − a) points; a degenerate triangle's has a zero
// normal, which matches no direction.
Plane TrianglePlane(const btVector3& a, const btVector3& b, const btVector3& c);

// A sphere whose bounds reach a millimetre beyond it. The triangle-mesh narrow phase culls triangles by the
// sphere's bounds alone, so a sphere resting exactly on a mesh would otherwise lose its contact every other
// step and sink.
class ContactSphereShape : public btSphereShape {
  public:
    static constexpr btScalar kReach = 0.001f;

    using btSphereShape::btSphereShape;
    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
};

// The static triangle mesh of a collider, scaled, with each triangle's plane and which of its edges and
// corners lie inside a flat stretch of the mesh (every triangle sharing them lies in the same plane).
class TriangleMeshShape : public btBvhTriangleMeshShape {
  public:
    static std::unique_ptr<TriangleMeshShape> Create(const Mesh& mesh, const glm::vec3& scale);
    ~TriangleMeshShape() override;

    const Plane& plane(int triangle) const;
    // Edge i runs from corner i to corner i + 1.
    bool FlatEdge(int triangle, int edge) const;
    bool FlatCorner(int triangle, int corner) const;

  private:
    struct Data;
    explicit TriangleMeshShape(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

// The hull of a convex mesh, scaled, with its face planes.
class HullShape : public btConvexHullShape {
  public:
    static std::unique_ptr<HullShape> Create(const Mesh& mesh, const glm::vec3& scale);
    const std::vector<Plane>& faces() const { return faces_; }

  private:
    std::vector<Plane> faces_;
};

// Tolerances for telling a face from its edges and two surfaces from one.
constexpr btScalar kSameDirection = 0.9999f;
constexpr btScalar kSamePlaneDistance = 0.005f;

}  // namespace engine
