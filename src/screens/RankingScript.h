#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The records screen: every checkpoint's best segment time, their total once all are reached, the erasing of
// every record after a confirmation, and the way back to the title.
class RankingScript : public engine::Component {
    ENGINE_COMPONENT(RankingScript)
  private:
    // A transition is under way.
    bool isStageSelect = false;
    engine::Ref<engine::GameObject> displayTotal;

  public:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void BackPressed();
    void DeletePressed();

  private:
    void transitionScene();
};
