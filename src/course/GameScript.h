#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/TextLabel.h"

// The course scene's director on "GameSystem": gives the course its physics one object per frame, counts
// "3", "2", "1", "GO" and then opens play; handles the goal menu and the back key.
class GameScript : public engine::Component {
    ENGINE_COMPONENT(GameScript)
  private:
    // A transition is under way.
    bool isStageSelect = false;

  public:
    // What the goal display's buttons send it; the scene wires them with these.
    static constexpr const char* kTitlePressed = "TitlePressed";
    static constexpr const char* kRankingPressed = "RankingPressed";

    // The root whose descendants are prepared: the course and the ball.
    engine::Ref<engine::GameObject> stageObject;

  private:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> progressLabel;
    engine::Ref<engine::TextLabel> startCountdownLabel;

  public:
    // Play is allowed: the start countdown has ended. Stays set after a run until the next course loads.
    static bool isStartCountDownFinish;

    // The ball's transform once the preparation has reached it, else null.
    engine::Transform* getTarget() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    engine::Routine assing(engine::Ref<engine::GameObject> gameobj);
    void callBack();
    engine::Routine StartCountdown();
    void TitlePressed();
    void RankingPressed();
    // Music out, screen to black, then the scene at once.
    engine::TextLabel& ProgressText() const;
};
