/*
 * Turns meshes into Bullet collision shapes with the scale baked into the vertices, and keeps the
 * planes of their faces beside them. For a triangle mesh, Create also works out once which edges
 * and corners lie in a flat stretch, so that FlatEdge and FlatCorner need only a bit test.
 * SeamSmoothingDispatcher reads these planes and bits to tell a seam from a real edge. Planes,
 * flat bits and the index array handed to Bullet all number the triangles in the mesh's order.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

btVector3 Scaled(const glm::vec3& p, const glm::vec3& scale) {
    return {p.x * scale.x, p.y * scale.y, p.z * scale.z};
}

// Two-sided, since neighbouring triangles may be wound opposite ways. Flipping a plane negates
// both normal and offset: (0, 1, 0) at 2 and (0, -1, 0) at -2 have cosine -1 and offsets that sum
// to 0, so they are coplanar.
bool Coplanar(const Plane& x, const Plane& y) {
    btScalar cosine = x.normal.dot(y.normal);
    if (cosine >= kSameDirection) return std::abs(x.offset - y.offset) <= kSamePlaneDistance;
    return cosine <= -kSameDirection && std::abs(x.offset + y.offset) <= kSamePlaneDistance;
}

// Which edges and corners of each triangle are inside a flat stretch of the mesh: bit e for edge e, bit 3 + c
// for corner c. Corners are joined by position, since meshes repeat a position for each face that shares it.
std::vector<uint8_t> FlatFeatures(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                                  const std::vector<Plane>& planes) {
    // A vertex as the raw bits of three 4-byte floats, so btScalar must be single precision.
    // Joining is exact: positions that differ in one bit stay separate corners.
    struct Position {
        uint32_t bits[3];
        bool operator==(const Position& other) const {
            return std::memcmp(bits, other.bits, sizeof(bits)) == 0;
        }
    };
    struct PositionHash {
        size_t operator()(const Position& p) const {
            return (p.bits[0] * 73856093u) ^ (p.bits[1] * 19349663u) ^ (p.bits[2] * 83492791u);
        }
    };
    std::unordered_map<Position, int, PositionHash> ids;
    std::vector<int> corner(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        Position position;
        std::memcpy(position.bits, &vertices[3 * static_cast<size_t>(indices[i])], sizeof(position.bits));
        // emplace keeps the id of a position it already has, so ids are dense from 0 and can index
        // cornerTriangles. Positions A B C, A C D become 0 1 2, 0 2 3.
        corner[i] = ids.emplace(position, static_cast<int>(ids.size())).first->second;
    }
    auto edgeKey = [&](size_t t, int e) {
        uint64_t a = static_cast<uint32_t>(corner[3 * t + static_cast<size_t>(e)]);
        uint64_t b = static_cast<uint32_t>(corner[3 * t + static_cast<size_t>((e + 1) % 3)]);
        // The smaller id goes into the high half, so that an edge has one key whichever way a
        // triangle runs along it: 2 to 0 and 0 to 2 both give (0 << 32) | 2.
        return a < b ? (a << 32) | b : (b << 32) | a;
    };
    std::unordered_map<uint64_t, std::vector<size_t>> edgeTriangles;
    std::vector<std::vector<size_t>> cornerTriangles(ids.size());
    for (size_t t = 0; t < planes.size(); ++t) {
        for (int e = 0; e < 3; ++e) {
            edgeTriangles[edgeKey(t, e)].push_back(t);
            cornerTriangles[static_cast<size_t>(corner[3 * t + static_cast<size_t>(e)])].push_back(t);
        }
    }
    auto flatWith = [&](size_t t, const std::vector<size_t>& others) {
        return std::all_of(others.begin(), others.end(),
                           [&](size_t u) { return Coplanar(planes[t], planes[u]); });
    };
    // A corner on the rim of the mesh has an edge that only one triangle uses.
    auto inside = [&](int id, const std::vector<size_t>& fan) {
        // Checks the whole fan, as the rim edge at this corner may belong to a neighbour and not
        // to the triangle being marked.
        return std::all_of(fan.begin(), fan.end(), [&](size_t u) {
            for (int e = 0; e < 3; ++e) {
                bool touches = corner[3 * u + static_cast<size_t>(e)] == id ||
                               corner[3 * u + static_cast<size_t>((e + 1) % 3)] == id;
                if (touches && edgeTriangles[edgeKey(u, e)].size() < 2) return false;
            }
            return true;
        });
    };
    std::vector<uint8_t> flat(planes.size(), 0);
    for (size_t t = 0; t < planes.size(); ++t) {
        // Without a plane nothing can be called flat; the bits stay 0 and contacts on this
        // triangle are left alone.
        if (planes[t].normal.isZero()) continue;
        for (int e = 0; e < 3; ++e) {
            const auto& sharing = edgeTriangles[edgeKey(t, e)];
            // The list includes t itself, so without the size test a rim edge would pass as flat.
            // In a flat square with corners 0 1 2 and 0 2 3, only the diagonal counts: bit 2 in
            // the first triangle, bit 0 in the second.
            if (sharing.size() >= 2 && flatWith(t, sharing)) flat[t] |= static_cast<uint8_t>(1u << e);
        }
        for (int c = 0; c < 3; ++c) {
            int id = corner[3 * t + static_cast<size_t>(c)];
            const auto& fan = cornerTriangles[static_cast<size_t>(id)];
            if (inside(id, fan) && flatWith(t, fan)) flat[t] |= static_cast<uint8_t>(1u << (3 + c));
        }
    }
    return flat;
}

}  // namespace

// The plane holds the points p with n·p equal to the offset. Corners (0, 1, 0), (0, 1, 1), (1, 1,
// 0) give normal (0, 1, 0) and offset 1; swapping two of them flips both signs. Triangles with
// almost no area get a zero normal, which callers test for.
Plane TrianglePlane(const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 n = (b - a).cross(c - a);
    btScalar length = n.length();
    if (length <= SIMD_EPSILON) return {btVector3(0, 0, 0), 0};
    n /= length;
    return {n, n.dot(a)};
}

void ContactSphereShape::getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const {
    btSphereShape::getAabb(transform, aabbMin, aabbMax);
    // Only the bounds grow, not the radius: the broad phase pairs the sphere with surfaces up to
    // kReach beyond its usual bounds.
    btVector3 reach(kReach, kReach, kReach);
    aabbMin -= reach;
    aabbMax += reach;
}

// Bullet's array keeps pointers into `vertices` and `indices` and copies neither, so both must
// stay unchanged and live as long as the shape.
struct TriangleMeshShape::Data {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<Plane> planes;
    std::vector<uint8_t> flat;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

std::unique_ptr<TriangleMeshShape> TriangleMeshShape::Create(const Mesh& mesh, const glm::vec3& scale) {
    auto data = std::make_unique<Data>();
    for (const auto& p : mesh.positions) {
        btVector3 v = Scaled(p, scale);
        data->vertices.insert(data->vertices.end(), {v.x(), v.y(), v.z()});
    }
    data->indices.assign(mesh.indices.begin(), mesh.indices.end());
    auto vertex = [&](uint32_t index) { return Scaled(mesh.positions[index], scale); };
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const uint32_t* tri = &mesh.indices[3 * t];
        // Computed from scaled corners, because an uneven scale also changes the direction of
        // normals.
        data->planes.push_back(TrianglePlane(vertex(tri[0]), vertex(tri[1]), vertex(tri[2])));
    }
    data->flat = FlatFeatures(data->vertices, data->indices, data->planes);
    // The vectors must be complete here, since growing them later could move their storage.
    // Handing on the owning pointer below does not move it.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh.triangleCount()), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.positions.size()), data->vertices.data(),
        static_cast<int>(3 * sizeof(btScalar)));
    return std::unique_ptr<TriangleMeshShape>(new TriangleMeshShape(std::move(data)));
}

// The base builds its tree from the array at once; the array lives in `data`, taken over after the base.
TriangleMeshShape::TriangleMeshShape(std::unique_ptr<Data> data)
    : btBvhTriangleMeshShape(data->array.get(), true), data_(std::move(data)) {}

TriangleMeshShape::~TriangleMeshShape() = default;

const Plane& TriangleMeshShape::plane(int triangle) const {
    // An index out of range throws; a negative one turns into a huge size_t and throws as well.
    return data_->planes.at(static_cast<size_t>(triangle));
}

bool TriangleMeshShape::FlatEdge(int triangle, int edge) const {
    return (data_->flat.at(static_cast<size_t>(triangle)) >> edge) & 1u;
}

bool TriangleMeshShape::FlatCorner(int triangle, int corner) const {
    return (data_->flat.at(static_cast<size_t>(triangle)) >> (3 + corner)) & 1u;
}

std::unique_ptr<HullShape> HullShape::Create(const Mesh& mesh, const glm::vec3& scale) {
    auto hull = std::make_unique<HullShape>();
    // The false puts off the bounds, which recalcLocalAabb works out once, after the points and
    // the margin are final.
    for (const auto& p : mesh.positions) hull->addPoint(Scaled(p, scale), false);
    hull->optimizeConvexHull();
    // The hull's surface is the mesh's own: the seam smoothing compares contacts with its faces.
    hull->setMargin(0);
    hull->recalcLocalAabb();
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const uint32_t* tri = &mesh.indices[3 * t];
        Plane face =
            TrianglePlane(Scaled(mesh.positions[tri[0]], scale), Scaled(mesh.positions[tri[1]], scale),
                          Scaled(mesh.positions[tri[2]], scale));
        if (face.normal.isZero()) continue;
        // A convex solid has just one face in each outward direction, so comparing normals is
        // enough: the 12 triangles of a cube leave 6 planes. This counts on the mesh being convex.
        bool known = std::any_of(hull->faces_.begin(), hull->faces_.end(),
                                 [&](const Plane& f) { return f.normal.dot(face.normal) >= kSameDirection; });
        if (!known) hull->faces_.push_back(face);
    }
    return hull;
}

}  // namespace engine
