#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A companion of the course camera (a light, a backdrop). It follows the ball as CameraFollow does, but a new
// one has no smoothing and so keeps its place; a scene that gives it smoothing makes it follow.
class CameraFollowSub : public engine::Component {
    ENGINE_COMPONENT(CameraFollowSub)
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
