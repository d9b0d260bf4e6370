#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scenes.h"

// The stage-select screen on "GameSystem": prepares the course model one object per frame, then offers every
// start position with its best segment time, the Try button where a run may start and a locked panel where
// it may not.
class SelectScript : public engine::Component {
    ENGINE_COMPONENT(SelectScript)
  private:
    // A transition is under way.
    bool isStageSelect = false;

  public:
    // The root of the course model and its ball.
    engine::Ref<engine::GameObject> stageObject;

  private:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> progressLabel;
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::GameObject> countLabelMin;
    engine::Ref<engine::GameObject> countLabelSec;
    engine::Ref<engine::GameObject> countLabelMSec;
    engine::Ref<engine::GameObject> mainButton;
    engine::Ref<engine::GameObject> tryButton;
    glm::vec3 tryButtonPosBk{0.0f};
    engine::Ref<engine::GameObject> tryButtonNot;
    glm::vec3 tryButtonPosNotBk{0.0f};
    static constexpr float TRY_BUTTOM_TIME = 0.1f;
    // The shown start position, 0 to 25.
    int32_t index = 0;
    // The final fade of a Try has begun: the buttons may not replace it, or its load would never be let
    // through.
    bool isLeaving = false;
    // The back key has acted: it wins over a Try under way, whose routine then ends before its final fade.
    bool isBackKey = false;

  public:
    // The select ball's transform once the preparation has reached it, else null.
    engine::Transform* getTarget() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void PrevPressed();
    void NextPressed();
    void TryPressed();
    void BackPressed();
    void AnimationEnd();

  private:
    bool Busy() const { return isStageSelect || isLeaving; }
    engine::Routine assing(engine::Ref<engine::GameObject> gameobj);
    void callBack();
    // Shows position `step` away from the shown one, wrapping around the 26 positions.
    void Step(int step, const char* logTag);
    void ShowTime(int32_t position);
    void SlideIn(engine::GameObject& panel);
    // The position may be chosen: the start, or a checkpoint reached before.
    static bool Open(int32_t position);
    engine::Routine LoadScene(std::string scene);
    void transitionScene(const std::shared_ptr<engine::AsyncLoad>& async);
    void transitionScene();
};
