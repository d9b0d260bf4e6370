#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// Drops a copy of an obstacle ball below itself when the scene starts and again every `time` seconds,
// whatever the run is doing.
class OtherBallShot : public engine::Component {
    ENGINE_COMPONENT(OtherBallShot)
  public:
    // The template: a ball with a rigid body and an OtherBall.
    engine::Ref<engine::GameObject> bullet;
    // Seconds between two copies.
    float time = 15.0f;

    void OnStart() override;

  private:
    engine::Routine CreateBall();
};
