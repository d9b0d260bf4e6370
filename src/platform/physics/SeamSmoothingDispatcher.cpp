/*
 * Rewrites contacts between a moving sphere and static surfaces where a flat surface merely
 * changes from one piece to the next. dispatchAllCollisionPairs runs Bullet's narrow phase, during
 * which ContactAdded corrects triangle-mesh contacts on the spot but, for boxes and hulls, only
 * notes that an edge contact occurred. If one did, SmoothPieces then walks the manifolds, because
 * it has to compare a sphere's contacts across several surfaces. Both ways end in ToPlaneContact.
 * The thread-local `running` links the static callback to the dispatcher at work, and Watch sets
 * the flag that makes Bullet call it for a surface.
 */
#include "platform/physics/SeamSmoothingDispatcher.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The dispatcher whose narrow phase is running; Bullet's contact callback carries no context.
thread_local SeamSmoothingDispatcher* running = nullptr;

// Looks at the object's own shape, so a sphere inside a compound does not count. RadiusOf relies
// on this check for its cast.
bool IsMovingSphere(const btCollisionObject* object) {
    return !object->isStaticOrKinematicObject() &&
           object->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// The face that a contact with normal `local` (in the surface's frame, towards the sphere) lies on, in the
// surface's frame, and whether the contact is on the face itself rather than on an edge; false for shapes
// without flat faces. Physics makes every triangle-mesh and hull shape in the world.
bool FacePlane(const btCollisionShape& shape, const btVector3& local, int triangle, Plane* plane,
               bool* onFace) {
    switch (shape.getShapeType()) {
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            if (triangle < 0) return false;
            *plane = static_cast<const TriangleMeshShape&>(shape).plane(triangle);
            // Triangles are two-sided: take the side the sphere is on.
            if (plane->normal.dot(local) < 0) *plane = {-plane->normal, -plane->offset};
            // TrianglePlane gives a degenerate triangle a zero normal, which describes no face.
            if (plane->normal.isZero()) return false;
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            // The largest component picks the face: for local (0.1, -0.9, 0.3) the axis is y, n
            // becomes (0, -1, 0) and the offset is the half extent along y, margin included.
            int axis = local.absolute().maxAxis();
            btVector3 n(0, 0, 0);
            n[axis] = local[axis] < 0 ? -1.0f : 1.0f;
            *plane = {n, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()[axis]};
            break;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            const auto& faces = static_cast<const HullShape&>(shape).faces();
            // On an empty list max_element returns the end iterator, which must not be
            // dereferenced.
            if (faces.empty()) return false;
            *plane = *std::max_element(faces.begin(), faces.end(), [&](const Plane& x, const Plane& y) {
                return x.normal.dot(local) < y.normal.dot(local);
            });
            break;
        }
        default:
            return false;
    }
    *onFace = plane->normal.dot(local) >= kSameDirection;
    // True means that a face was found, even when onFace says the contact lies on its edge.
    return true;
}

// A point p of the plane moves to R·p + origin, so the offset grows by n·origin: a top face at
// offset 0.5 on an unrotated body at height 2 lands at 2.5. This holds only for frames without
// scale.
Plane ToWorld(const Plane& local, const btTransform& frame) {
    btVector3 n = frame.getBasis() * local.normal;
    return {n, local.offset + n.dot(frame.getOrigin())};
}

// Sided, unlike Coplanar in Shapes.cpp: two planes with opposite normals do not match even when
// they coincide.
bool SamePlane(const Plane& x, const Plane& y) {
    return x.normal.dot(y.normal) >= kSameDirection && std::abs(x.offset - y.offset) <= kSamePlaneDistance;
}

// Bullet's normal points from body B towards body A; this one points from the surface towards the sphere.
btVector3 TowardsSphere(const btManifoldPoint& point, bool sphereIsA) {
    return sphereIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
}

// The edges of a triangle that a point on it lies on, one bit per edge.
int EdgesThrough(const btVector3* corners, const btVector3& point) {
    constexpr btScalar kOnEdge = 1e-4f;
    int edges = 0;
    for (int e = 0; e < 3; ++e) {
        btVector3 from = corners[e];
        btVector3 along = corners[(e + 1) % 3] - from;
        // The nearest point of the edge, as a fraction of its length clamped to its two ends. The
        // floor under the divisor avoids dividing by zero on an edge without length, where t comes
        // out as 0.
        btScalar t =
            std::clamp(along.dot(point - from) / std::max(along.length2(), SIMD_EPSILON), 0.0f, 1.0f);
        // Squared lengths are compared to avoid a root. A point at corner 1 lies on edges 0 and 1
        // and gives the mask 3; one in the interior gives 0.
        if ((from + along * t - point).length2() <= kOnEdge * kOnEdge) edges |= 1 << e;
    }
    return edges;
}

// Mask 3 is corner 1, with bits 1 and 0 set; mask 4 is edge 2 alone. Masks 0 and 7 name no single
// edge or corner, so the answer is false and the contact stays as it was made.
bool FlatFeature(const TriangleMeshShape& mesh, int triangle, int edges) {
    for (int c = 0; c < 3; ++c) {
        // Corner c is where edges c and c + 2 meet.
        if (edges == ((1 << c) | (1 << (c + 2) % 3))) return mesh.FlatCorner(triangle, c);
        if (edges == 1 << c) return mesh.FlatEdge(triangle, c);
    }
    return false;
}

// Turns a contact into the plane's contact right below the sphere's centre.
void ToPlaneContact(btManifoldPoint& point, bool sphereIsA, const btTransform& sphereFrame,
                    const btTransform& surfaceFrame, btScalar radius, const Plane& plane) {
    btVector3 centre = sphereFrame.getOrigin();
    // Signed height of the centre over the plane. With radius 0.5 and height 0.48, the distance
    // stored at the end is -0.02, a penetration of 0.02.
    btScalar height = plane.normal.dot(centre) - plane.offset;
    btVector3 foot = centre - plane.normal * height;
    btVector3 onSphere = centre - plane.normal * radius;
    point.m_normalWorldOnB = sphereIsA ? plane.normal : -plane.normal;
    point.m_positionWorldOnA = sphereIsA ? onSphere : foot;
    point.m_positionWorldOnB = sphereIsA ? foot : onSphere;
    // Bullet refreshes a kept contact's world positions from these local points, so they must be
    // rewritten together with the world ones or the old contact would come back.
    point.m_localPointA = (sphereIsA ? sphereFrame : surfaceFrame).invXform(point.m_positionWorldOnA);
    point.m_localPointB = (sphereIsA ? surfaceFrame : sphereFrame).invXform(point.m_positionWorldOnB);
    point.m_distance1 = height - radius;
}

btScalar RadiusOf(const btCollisionObject& sphere) {
    return static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
}

}  // namespace

SeamSmoothingDispatcher::SeamSmoothingDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    // The callback is a single global of Bullet's, so each dispatcher installs the same static
    // function, which finds its instance through `running`.
    gContactAddedCallback = &SeamSmoothingDispatcher::ContactAdded;
}

void SeamSmoothingDispatcher::Watch(btCollisionObject& surface, bool watched) {
    // The other collision flags, such as static and kinematic, share this word and must survive.
    int flags = surface.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    surface.setCollisionFlags(watched ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : flags);
}

void SeamSmoothingDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                        const btDispatcherInfo& info,
                                                        btDispatcher* dispatcher) {
    // Reset before the narrow phase, since ContactAdded only sets it and a stale value would cause
    // a needless SmoothPieces.
    pieceEdges_ = false;
    running = this;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    running = nullptr;
    if (pieceEdges_) SmoothPieces();
}

bool SeamSmoothingDispatcher::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                           int indexA, const btCollisionObjectWrapper* b, int, int indexB) {
    bool sphereIsA =
        IsMovingSphere(a->getCollisionObject()) && b->getCollisionObject()->isStaticOrKinematicObject();
    if (!sphereIsA &&
        !(IsMovingSphere(b->getCollisionObject()) && a->getCollisionObject()->isStaticOrKinematicObject()))
        return false;
    const btCollisionObjectWrapper& sphere = sphereIsA ? *a : *b;
    const btCollisionObjectWrapper& surface = sphereIsA ? *b : *a;
    const btCollisionShape& shape = *surface.getCollisionObject()->getCollisionShape();
    const btTransform& frame = surface.getWorldTransform();
    // A vector times a matrix multiplies by the transpose, which for a rotation is the inverse:
    // the world normal is turned into the surface's frame.
    btVector3 local = TowardsSphere(point, sphereIsA) * frame.getBasis();
    if (shape.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        Plane plane;
        bool onFace = false;
        // The contacts with neighbouring pieces may not exist yet, so only the need for
        // SmoothPieces is recorded. The -1 stands for no triangle, which matters to meshes alone.
        if (running && FacePlane(shape, local, -1, &plane, &onFace) && !onFace) running->pieceEdges_ = true;
        return false;
    }
    // The narrow phase hands over the triangle itself, in the mesh's frame.
    if (surface.getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    const btVector3* corners =
        &static_cast<const btTriangleShape*>(surface.getCollisionShape())->getVertexPtr(0);
    Plane plane = TrianglePlane(corners[0], corners[1], corners[2]);
    if (plane.normal.dot(local) < 0) plane = {-plane.normal, -plane.offset};
    // A degenerate triangle offers no plane, and a normal along the face's own needs no change.
    if (plane.normal.isZero() || plane.normal.dot(local) >= kSameDirection) return false;
    // Taken from the surface's side of the contact: in a penetration the sphere's point lies off
    // the triangle and would match no edge.
    btVector3 onSurface = frame.invXform(sphereIsA ? point.m_positionWorldOnB : point.m_positionWorldOnA);
    int triangle = sphereIsA ? indexB : indexA;
    if (!FlatFeature(static_cast<const TriangleMeshShape&>(shape), triangle,
                     EdgesThrough(corners, onSurface)))
        return false;
    ToPlaneContact(point, sphereIsA, sphere.getWorldTransform(), frame,
                   RadiusOf(*sphere.getCollisionObject()), ToWorld(plane, frame));
    return false;
}

void SeamSmoothingDispatcher::SmoothPieces() {
    edges_.clear();
    faces_.clear();
    // Gathers everything before changing a contact, because the face contact that vouches for an
    // edge may sit in a later manifold.
    for (int i = 0; i < getNumManifolds(); ++i) {
        btPersistentManifold* manifold = getManifoldByIndexInternal(i);
        bool sphereIsA =
            IsMovingSphere(manifold->getBody0()) && manifold->getBody1()->isStaticOrKinematicObject();
        if (!sphereIsA &&
            !(IsMovingSphere(manifold->getBody1()) && manifold->getBody0()->isStaticOrKinematicObject()))
            continue;
        const btCollisionObject& surface = sphereIsA ? *manifold->getBody1() : *manifold->getBody0();
        const btTransform& frame = surface.getWorldTransform();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Plane plane;
            bool onFace = false;
            btVector3 local = TowardsSphere(point, sphereIsA) * frame.getBasis();
            if (!FacePlane(*surface.getCollisionShape(), local, sphereIsA ? point.m_index1 : point.m_index0,
                           &plane, &onFace))
                continue;
            // Mesh faces count as evidence too, so a box laid flush with a mesh is smoothed. Mesh
            // edges are left out below, as ContactAdded has already decided them.
            if (onFace) {
                faces_.push_back(
                    {sphereIsA ? manifold->getBody0() : manifold->getBody1(), ToWorld(plane, frame)});
            } else if (surface.getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
                edges_.push_back({manifold, j, ToWorld(plane, frame)});
            }
        }
    }
    auto bySphere = [](const Face& x, const Face& y) { return x.sphere < y.sphere; };
    // equal_range needs the faces ordered by the same comparison it searches with.
    std::sort(faces_.begin(), faces_.end(), bySphere);
    for (const Edge& edge : edges_) {
        // The gathering pass admitted only pairs of a moving sphere and a static surface, so if
        // body 0 is not the sphere, body 1 is.
        bool sphereIsA = IsMovingSphere(edge.manifold->getBody0());
        const btCollisionObject& sphere = sphereIsA ? *edge.manifold->getBody0() : *edge.manifold->getBody1();
        const btCollisionObject& surface =
            sphereIsA ? *edge.manifold->getBody1() : *edge.manifold->getBody0();
        auto [first, last] = std::equal_range(faces_.begin(), faces_.end(), Face{&sphere, {}}, bySphere);
        // Take two boxes with tops at height 1: a face contact on one and an edge contact on the
        // other both give normal (0, 1, 0) and offset 1, so the edge is rewritten. A sphere
        // without face contacts has an empty range, none_of is true and the edge contact stays.
        if (std::none_of(first, last, [&](const Face& f) { return SamePlane(f.plane, edge.plane); }))
            continue;
        ToPlaneContact(edge.manifold->getContactPoint(edge.point), sphereIsA, sphere.getWorldTransform(),
                       surface.getWorldTransform(), RadiusOf(sphere), edge.plane);
    }
}

}  // namespace engine
