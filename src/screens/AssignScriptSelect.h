#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// A lighter preparation of a course model: colliders for every piece, the ball found and put on its layer,
// without progress text or screen set-up.
class AssignScriptSelect : public engine::Component {
    ENGINE_COMPONENT(AssignScriptSelect)
  public:
    // The root to prepare.
    engine::Ref<engine::GameObject> gameObject1;

  private:
    engine::Ref<engine::GameObject> target;

  public:
    // The ball's transform once found, else null.
    engine::Transform* getTarget() const;

    void OnStart() override;

  private:
    engine::Routine assing(engine::Ref<engine::GameObject> gameobj);
    void callBack();
};
