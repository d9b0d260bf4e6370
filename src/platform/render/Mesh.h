#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The solid a convex mesh stands for, so that a collider can use the exact shape instead of its facets.
enum class MeshPrimitive { None, Box, Sphere, Cylinder };

// Triangles in object space, shared by the renderer and the mesh collider. Each triangle (a, b, c) faces the
// way cross(b − a, c − a) points; normals are per vertex. Factories centre the mesh on its bounding box.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
    bool convex = false;
    MeshPrimitive primitive = MeshPrimitive::None;
    // Extent of the bounding box; for the primitives, their size (a sphere's or cylinder's diameter in x and
    // z).
    glm::vec3 size{0.0f};

    size_t triangleCount() const { return indices.size() / 3; }

    // A box of that size.
    static std::shared_ptr<const Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // A sphere of that radius, smooth-shaded, from `segments` meridians and `segments / 2` rings.
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 24);
    // A wedge on a size.x × size.z base, size.y high at z = +size.z/2, falling to nothing at z = −size.z/2.
    static std::shared_ptr<const Mesh> Ramp(const glm::vec3& size = glm::vec3(1.0f));
    // An upright cylinder about y, smooth sides and flat caps.
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // A flat grid in the xz plane facing up: subdivisions × subdivisions cells of two triangles each.
    static std::shared_ptr<const Mesh> FlatFloor(float width, float depth, int subdivisions);
};

}  // namespace engine
