#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>

#include "common/SegmentTime.h"
#include "input/CustomInputEventArgs.h"
#include "input/FlickEventArgs.h"
#include "online/GooglePlayGameService.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/TextLabel.h"

// The controller of the player's ball, attached while the course loads. Its input side turns flicks into
// pushes, double taps and the space key into jumps and puts a fallen ball back; its run side places the ball
// at the chosen start, keeps the respawn point at the last checkpoint touched and runs the goal.
// Nothing moves the ball before the start countdown has finished.
class TouchListener : public engine::Component {
    ENGINE_COMPONENT(TouchListener)
  public:
    engine::Ref<engine::TextLabel> bestCountLabelMin;
    engine::Ref<engine::TextLabel> bestCountLabelSec;
    engine::Ref<engine::TextLabel> bestCountLabelMSec;
    engine::Ref<engine::GameObject> gameSystem;
    engine::Ref<GooglePlayGameService> gpgs;
    float ADD_POWER = 35.0f;
    float ADD_JUMP_POWER = 250.0f;
    bool isDoubleTapStart = false;
    float doubleTapTime = 0.0f;
    // A touch start that the per-frame step has not taken yet.
    bool isTouchDown = false;
    engine::Ref<engine::RigidBody> rb;
    glm::vec3 startPosition{0.0f};
    float GOAL_Y = 30.0f;
    float GOAL_BTN_Y = 0.0f;
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::GameObject> button;
    bool isJumpOk = false;
    float lastGroundedTime = 0.0f;
    bool isGoalFirst = true;
    bool isFirst = true;
    // The goal display's total of this run and its mark of a new best total; the scene may leave them out.
    engine::Ref<engine::TextLabel> goalTotalLabel;
    engine::Ref<engine::TextLabel> goalNewBestLabel;

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactStay(const engine::Collision& collision) override;
    void OnContactEnd(const engine::Collision& collision) override;
    void OnDisable() override;

    // Puts the ball back at startPosition; every reset after the first is a retry.
    void ResetGame();
    // The player's own retry: back at startPosition with the retry sound and the stopwatch at zero, whether
    // or not the ball has fallen before; nothing once the goal has counted.
    void Retry();
    void jobGoal();
    // Posts the sum of the best times of checkpoints 1 to 26, once every one of them has a readable time.
    void SendLeaderboardTotalTime();
    // A segment of this run, timed by a pass in order of checkpoint n.
    void TakeSegment(int32_t n, const std::string& time);
    const std::map<int32_t, SegmentTime>& runSegments() const { return runTimes; }

    void OnTouchStart(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnTouchEnd(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnSwipe(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnFlickStart(engine::GameObject& sender, const FlickEventArgs& e);
    void OnFlickComplete(engine::GameObject& sender, const FlickEventArgs& e);

  private:
    // The records' total when this run started, to tell a new best total at the goal.
    std::optional<SegmentTime> bestTotalBefore;
    // The last time of each segment in this run, by the checkpoint that ends it.
    std::map<int32_t, SegmentTime> runTimes;

    engine::RigidBody& Body() const;
    void PutBack();
    // The retry sound and the stopwatch from zero.
    void RestartSegment();
    float Now() const;
    // Best time of checkpoint n into the three labels; throws what the split or a missing label throws.
    void ShowBestTime(int32_t n);
    // Ball and goal display after a goal that counts.
    void Finish();
    // This run's total on the goal display: only a run that timed every segment has one.
    void ShowRunTotal();
    // Back to checkpoint k, the last one of the unbroken record.
    void ReturnTo(int32_t k);
};
