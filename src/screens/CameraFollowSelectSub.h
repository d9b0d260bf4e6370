#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A companion of the stage-select camera that moves the same way; with its default smoothing of 0 it keeps
// its place unless the scene sets one.
class CameraFollowSelectSub : public engine::Component {
    ENGINE_COMPONENT(CameraFollowSelectSub)
  private:
    engine::Ref<engine::GameObject> target;

  public:
    float smoothing = 0.0f;

  private:
    glm::vec3 offset{0.0f};

  public:
    void OnStart() override;
    void OnPhysicsStep() override;
};
