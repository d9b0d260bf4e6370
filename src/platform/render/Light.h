#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {

// The scene's directional light: it shines along its object's +z. The first enabled one lights the scene;
// without any, the renderer uses a light from above and behind the default view.
class Light : public Component {
    ENGINE_COMPONENT(Light)
  public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    // Light that reaches every face, as a fraction of the object's colour; the light itself gives the rest.
    float ambient = 0.35f;
};

}  // namespace engine
