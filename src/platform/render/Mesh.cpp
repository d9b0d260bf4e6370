/*
 * Builds ready-made triangle meshes centred on the origin and hands them out as shared const
 * objects. The factories that take a segment count check it before allocating anything, then add
 * vertices first and the triangles that index them after. AddTriangle settles the winding from an
 * outward direction, so a factory may list corners either way round. Neighbouring facets share
 * vertices where the shading is smooth; where an edge must look sharp, positions are repeated with
 * a different normal.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace engine {
namespace {

// Positions and normals grow together, so the returned index is good for both arrays.
uint32_t AddVertex(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Winds the triangle so that it faces `outward`.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
    const auto& p = mesh.positions;
    // Swapping two corners reverses the cross product. A triangle without area gives zero here and
    // keeps its order.
    if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat convex polygon with its own vertices, so that it shades flat.
void AddFlatFace(Mesh& mesh, std::initializer_list<glm::vec3> corners, const glm::vec3& normal) {
    // Taken before the corners are added, so it is the index of the first of them.
    uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (const auto& corner : corners) AddVertex(mesh, corner, normal);
    // A fan around the first corner: four corners give (0, 1, 2) and (0, 2, 3), counted from
    // `first`. The corners must follow the outline in order, or the triangles would overlap.
    for (uint32_t i = 2; i < corners.size(); ++i) AddTriangle(mesh, first, first + i - 1, first + i, normal);
}

// Throws std::invalid_argument below the minimum, with a message such as "a sphere needs at least
// 4 segments, not 3".
void RequireSegments(int segments, int minimum, const char* what) {
    if (segments < minimum) {
        throw std::invalid_argument(std::string(what) + " needs at least " + std::to_string(minimum) +
                                    " segments, not " + std::to_string(segments));
    }
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    mesh->convex = true;
    mesh->primitive = MeshPrimitive::Box;
    mesh->size = size;
    glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes that span the face: for axis 1 (y), u is 2 (z) and v is 0 (x).
        int u = (axis + 1) % 3;
        int v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = side;
            glm::vec3 corners[4];
            // The sign pairs walk round the square, as the fan in AddFlatFace needs. Six faces
            // with four corners of their own make 24 vertices and 12 triangles.
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                corners[i][axis] = side * h[axis];
                corners[i][u] = su[i] * h[u];
                corners[i][v] = sv[i] * h[v];
            }
            AddFlatFace(*mesh, {corners[0], corners[1], corners[2], corners[3]}, normal);
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments) {
    // With 3 segments there would be a single ring step from pole to pole, and both triangle tests
    // below would fail, leaving an empty mesh.
    RequireSegments(segments, 4, "a sphere");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    mesh->convex = true;
    mesh->primitive = MeshPrimitive::Sphere;
    mesh->size = glm::vec3(2.0f * radius);
    int rings = segments / 2;
    for (int i = 0; i <= rings; ++i) {
        float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the first at a full turn, so cells never wrap round to column 0.
        // The default 24 segments give 13 rows of 25 vertices.
        for (int j = 0; j <= segments; ++j) {
            float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            AddVertex(*mesh, n * radius, n);
        }
    }
    // A row holds segments + 1 vertices, so with 24 segments row 1 starts at index 25.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // The normals at two opposite corners of the cell add up to a direction out through
            // its middle.
            glm::vec3 outward = mesh->normals[at(i, j)] + mesh->normals[at(i + 1, j + 1)];
            // All of row 0 lies on one pole and the last row on the other, so a cell there has one
            // triangle without area. These tests leave it out: 24 segments give 2 × 24 × 11 = 528
            // triangles.
            if (i > 0) AddTriangle(*mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1), outward);
            if (i < rings - 1) AddTriangle(*mesh, at(i, j), at(i + 1, j + 1), at(i + 1, j), outward);
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Ramp(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ramp";
    mesh->convex = true;
    // `primitive` stays None, as no MeshPrimitive describes a wedge.
    mesh->size = size;
    glm::vec3 h = size * 0.5f;
    AddFlatFace(*mesh, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}},
                {0, -1, 0});
    AddFlatFace(*mesh, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, {0, 0, 1});
    // The slope runs along (0, size.y, size.z). Its normal (0, size.z, -size.y) is at right angles
    // to that and points up and towards -z; a unit ramp gets about (0, 0.71, -0.71).
    AddFlatFace(*mesh, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}},
                glm::normalize(glm::vec3(0.0f, size.z, -size.y)));
    for (float side : {-1.0f, 1.0f}) {
        float x = side * h.x;
        AddFlatFace(*mesh, {{x, -h.y, -h.z}, {x, -h.y, h.z}, {x, h.y, h.z}}, {side, 0, 0});
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    RequireSegments(segments, 3, "a cylinder");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    mesh->convex = true;
    mesh->primitive = MeshPrimitive::Cylinder;
    mesh->size = glm::vec3(2.0f * radius, height, 2.0f * radius);
    float h = height * 0.5f;
    auto rim = [&](int j) {
        float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        return glm::vec3(std::cos(phi), 0.0f, std::sin(phi));
    };
    // Vertices go in pairs, bottom then top, and the first pair is repeated at the end to close
    // the side.
    for (int j = 0; j <= segments; ++j) {
        glm::vec3 n = rim(j);
        AddVertex(*mesh, n * radius + glm::vec3(0, -h, 0), n);
        AddVertex(*mesh, n * radius + glm::vec3(0, h, 0), n);
    }
    for (int j = 0; j < segments; ++j) {
        // The bottom vertex of column j: b0 + 1 is above it, b0 + 2 and b0 + 3 are the next
        // column's pair.
        auto b0 = static_cast<uint32_t>(2 * j);
        glm::vec3 outward = rim(j) + rim(j + 1);
        AddTriangle(*mesh, b0, b0 + 2, b0 + 3, outward);
        AddTriangle(*mesh, b0, b0 + 3, b0 + 1, outward);
    }
    // The caps get their own rim vertices, because the side's normals point outwards and would
    // round off the edge.
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 normal(0.0f, side, 0.0f);
        uint32_t centre = AddVertex(*mesh, normal * h, normal);
        for (int j = 0; j <= segments; ++j) AddVertex(*mesh, rim(j) * radius + normal * h, normal);
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            AddTriangle(*mesh, centre, centre + 1 + j, centre + 2 + j, normal);
        }
    }
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::FlatFloor(float width, float depth, int subdivisions) {
    RequireSegments(subdivisions, 1, "a floor");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "FlatFloor";
    // `convex` and `primitive` keep their defaults: a floor has no thickness and stands for no
    // solid.
    mesh->size = glm::vec3(width, 0.0f, depth);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    auto n = static_cast<uint32_t>(subdivisions);
    for (uint32_t i = 0; i <= n; ++i) {
        for (uint32_t j = 0; j <= n; ++j) {
            float x = width * (static_cast<float>(j) / static_cast<float>(n) - 0.5f);
            float z = depth * (static_cast<float>(i) / static_cast<float>(n) - 0.5f);
            AddVertex(*mesh, {x, 0.0f, z}, up);
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            // Rows are n + 1 vertices apart. With n = 2, the cell at i = 1, j = 0 has a = 3 and
            // the corners 3, 4, 7 and 6.
            uint32_t a = i * (n + 1) + j;
            AddTriangle(*mesh, a, a + 1, a + n + 2, up);
            AddTriangle(*mesh, a, a + n + 2, a + n + 1, up);
        }
    }
    return mesh;
}

}  // namespace engine
