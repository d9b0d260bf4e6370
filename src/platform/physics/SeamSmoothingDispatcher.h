#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "platform/physics/Shapes.h"

namespace engine {

// Bullet gives a sphere rolling over a flat surface made of pieces (the triangles of a mesh, boxes laid side
// by side) extra contacts on the edges of the neighbouring pieces. Their normals lean against the motion and,
// since the sphere turns, the contact point sweeps into the surface: every seam kicks the sphere up. An edge
// contact where the surface continues flat becomes the plane's contact below the sphere's centre; real edges,
// steps and slopes keep theirs.
//
// On a mesh this is decided as each contact is made, from the flat edges and corners the mesh knows. Between
// separate pieces it is decided after the narrow phase: the edge is flat when the same sphere has a face
// contact in the same plane.
class SeamSmoothingDispatcher : public btCollisionDispatcher {
  public:
    explicit SeamSmoothingDispatcher(btCollisionConfiguration* configuration);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    // Whether this dispatcher sees the contacts of a surface as Bullet makes them (static surfaces do).
    static void Watch(btCollisionObject& surface, bool watched);

  private:
    // An edge contact of a moving sphere with a static piece, and the plane of the face it lies on.
    struct Edge {
        btPersistentManifold* manifold;
        int point;
        Plane plane;
    };
    // A face contact: evidence that a plane carries the sphere.
    struct Face {
        const btCollisionObject* sphere;
        Plane plane;
    };

    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB);
    void SmoothPieces();

    // Set by ContactAdded when a contact lies on an edge of a box or hull.
    bool pieceEdges_ = false;
    std::vector<Edge> edges_;
    std::vector<Face> faces_;
};

}  // namespace engine
