#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace engine {

// What is painted over a mesh's colour, in the mesh's own coordinates so that it moves with the object.
enum class SurfacePattern {
    Plain,
    // Lighter bands along three great circles and shaded octants: a sphere's roll shows.
    Ball,
    // Faint lines every metre across each face: motion and slope read on large surfaces.
    Grid,
};

// Draws its object's MeshFilter mesh at the object's world pose, in one colour lit by the scene's light.
// Spheres are drawn truly round, whatever number of facets their mesh was made with.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(const glm::vec4& initial, SurfacePattern look = SurfacePattern::Plain)
        : color(initial), pattern(look) {}

    glm::vec4 color{1.0f};
    SurfacePattern pattern = SurfacePattern::Plain;
};

}  // namespace engine
