#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Gives a course its physics in one go before the first frame: the ball gets its controller and body (gravity
// on from the start), every other object a mesh collider and the static mark.
class AssignScript : public engine::Component {
    ENGINE_COMPONENT(AssignScript)
  public:
    // The root whose descendants are prepared.
    engine::Ref<engine::GameObject> gameObject1;

  private:
    engine::Ref<engine::GameObject> target;

  public:
    engine::Transform* getTarget() const;

    void OnStart() override;

  private:
    void assing(engine::GameObject& gameobj);
};
