#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace engine {

// Draws its object's MeshFilter mesh at the object's world pose, in one colour lit by the scene's light.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(const glm::vec4& initial) : color(initial) {}

    glm::vec4 color{1.0f};
};

}  // namespace engine
