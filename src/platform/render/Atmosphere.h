#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {

// The air seen by the camera on its object: instead of a flat background the camera clears to a sky that
// runs from the horizon colour up to the zenith colour, and meshes fade into the horizon colour with
// distance, so that the far course reads as far.
class Atmosphere : public Component {
    ENGINE_COMPONENT(Atmosphere)
  public:
    glm::vec3 zenithColor{0.16f, 0.30f, 0.55f};
    glm::vec3 horizonColor{0.66f, 0.76f, 0.88f};
    // Metres from the camera where the fog begins and where it hides everything.
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
};

}  // namespace engine
