#pragma once

#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "pilot/CourseRoute.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

// Plays the game through the input layer only, as a person would: it clicks the title's Start, steers the
// ball with the arrow keys, pushes it with flicks, jumps gaps with the space key or a double tap, closes the
// advertisements, and at the goal opens the records. It reads the scene to decide, and never moves anything.
// Touch-only, it steers and pushes with flicks alone and jumps with double taps, as on a phone.
class Autopilot {
  public:
    Autopilot(engine::World& world, bool quitOnRecords, bool touchOnly);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Called once a frame, after the input script and before the world's frame.
    void Feed();
    int falls() const { return falls_; }

  private:
    class GoalWatch;

    void Title();
    void Course();
    void Records();
    void Steer(engine::GameObject& ball, const engine::RigidBody& body);
    void CloseAdvertisement();
    void ClickObject(const std::string& name);
    // A gesture as a hand makes it, at its own pace whatever the frame rate: each step at its game time after
    // the first, handed to the input with how long ago it happened.
    struct TimedStep {
        double at;
        std::function<void(engine::Input&, double age)> act;
    };
    struct TimedGesture {
        double begun;
        int64_t frame;
        std::vector<TimedStep> steps;
    };
    void Play(std::vector<TimedStep> steps);
    void PlayFrom(const std::shared_ptr<const TimedGesture>& gesture, size_t next);
    void DoubleTap(glm::vec2 screen);
    void Flick(glm::vec2 direction);
    void HoldKeys(glm::vec2 wanted);
    // One flick along the world axis that most reduces the speed error, when that error is worth one.
    void FlickToward(glm::vec2 error);
    void Jump(bool doubleTap);
    void ReleaseAll();

    engine::World& world_;
    bool quitOnRecords_;
    bool touchOnly_;
    std::shared_ptr<GoalWatch> goalWatch_;
    std::string scene_;
    int64_t sceneFrames_ = 0;
    // Pointer steps still to play, one per frame.
    std::deque<std::function<void(engine::Input&)>> gesture_;
    double goalTime_ = -1.0;
    bool rankingClicked_ = false;
    bool startClicked_ = false;
    glm::vec3 lastBall_{0.0f};
    bool haveLastBall_ = false;
    int falls_ = 0;
    double lastFlick_ = -10.0;
    double lastJump_ = -10.0;
    int jumps_ = 0;
    // The route ahead of the ball, read again only for another checkpoint or another course's ball.
    std::vector<RoutePoint> route_;
    int routeFrom_ = -1;
    engine::Ref<engine::GameObject> routeBall_;
};
