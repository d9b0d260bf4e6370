#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The stage-select camera: keeps the place it has relative to the ball when the screen starts, closing in a
// little every physics step. Without a ball at its start it stays where it is.
class CameraFollowSelect : public engine::Component {
    ENGINE_COMPONENT(CameraFollowSelect)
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
