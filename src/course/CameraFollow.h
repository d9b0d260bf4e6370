#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The course camera: keeps the place it has in the scene relative to the ball, closing in a little every
// physics step once the course preparation has reached the ball.
class CameraFollow : public engine::Component {
    ENGINE_COMPONENT(CameraFollow)
  private:
    engine::Ref<engine::GameObject> target;

  public:
    float smoothing = 5.0f;

  private:
    glm::vec3 offset{0.0f};

  public:
    void OnStart() override;
    void OnPhysicsStep() override;
};
