#pragma once

#include "platform/core/Component.h"

namespace engine {

// Draws its object, and everything under it, between its poses of the last two physics steps, so that what
// physics or a per-step hook moves shows even motion at any frame rate. Only the drawing changes: logic, logs
// and snapshots see the stepped pose. A move made outside the physics steps is drawn at once.
class Interpolated : public Component {
    ENGINE_COMPONENT(Interpolated)
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
