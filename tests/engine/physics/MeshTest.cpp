/*
 * Checks generated meshes against figures worked out by hand. The closed solids are compared by
 * signed volume, which also shows the winding, and by their convex flag and unit normals. The
 * floor, which is open and encloses nothing, is checked by its triangle count and the direction
 * each triangle faces.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"

using namespace engine;

namespace {

// Six times the signed volume: positive when every triangle faces out of a closed mesh.
double SignedVolume(const Mesh& mesh) {
    double volume = 0;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const auto& a = mesh.positions[mesh.indices[3 * t]];
        const auto& b = mesh.positions[mesh.indices[3 * t + 1]];
        const auto& c = mesh.positions[mesh.indices[3 * t + 2]];
        // A triangle and the origin span a tetrahedron of signed volume a · (b × c) / 6. Over a
        // closed mesh the parts outside it cancel, so the origin may lie anywhere.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

}  // namespace

TEST(Mesh, ClosedSolidsFaceOutwardAndEncloseTheirVolume) {
    struct Case {
        std::shared_ptr<const Mesh> mesh;
        double volume;
        // A fraction of the volume: 0.01 allows the sphere of 0.5236 to be off by about 0.0052.
        double tolerance;
    };
    const double pi = 3.14159265358979;
    for (const auto& c : {Case{Mesh::Box({1, 2, 3}), 6.0, 1e-6}, Case{Mesh::Ramp({1, 1, 2}), 1.0, 1e-6},
                          Case{Mesh::Sphere(0.5f, 48), 4.0 / 3.0 * pi * 0.125, 0.01},
                          Case{Mesh::Cylinder(0.5f, 2.0f, 48), pi * 0.25 * 2.0, 0.01}}) {
        const Mesh& mesh = *c.mesh;
        EXPECT_TRUE(mesh.convex) << mesh.name;
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance) << mesh.name;
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << mesh.name;
        for (const auto& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << mesh.name;
    }
}

TEST(Mesh, FlatFloorIsAnUpFacingGridOfTwoTrianglesPerCell) {
    auto floor = Mesh::FlatFloor(100, 50, 71);
    EXPECT_EQ(floor->triangleCount(), 2u * 71 * 71);
    EXPECT_FALSE(floor->convex);
    for (size_t t = 0; t < floor->triangleCount(); ++t) {
        const auto& a = floor->positions[floor->indices[3 * t]];
        glm::vec3 n = glm::cross(floor->positions[floor->indices[3 * t + 1]] - a,
                                 floor->positions[floor->indices[3 * t + 2]] - a);
        // ASSERT stops at the first wrong triangle instead of reporting up to 10,082 of them.
        ASSERT_GT(n.y, 0.0f) << t;
    }
    EXPECT_EQ(floor->size, glm::vec3(100, 0, 50));
    EXPECT_THROW(Mesh::FlatFloor(1, 1, 0), std::invalid_argument);
}
