#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class RigidBody;
}

// An obstacle ball: removed once it has fallen far below the course, has stood still long enough in all, or
// touches a body on the layer "OtherBallDelete".
class OtherBall : public engine::Component {
    ENGINE_COMPONENT(OtherBall)
  private:
    // Seconds of standing exactly still, summed over the ball's life.
    float timeElapsed = 0.0f;
    float timeOut = 2.5f;
    // Read every frame, so found once.
    engine::Ref<engine::RigidBody> rb;

  public:
    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Collision& collision) override;
};
