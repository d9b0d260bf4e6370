#pragma once

#include "platform/core/Component.h"

namespace engine {

// A soft round shadow cast straight down from its object onto the upward faces of whatever lies under it,
// smaller and fainter the higher the object is above them. The first enabled one in the scene casts.
class BlobShadow : public Component {
    ENGINE_COMPONENT(BlobShadow)
  public:
    // The caster's radius in metres, as seen from above.
    float radius = 0.5f;
};

}  // namespace engine
