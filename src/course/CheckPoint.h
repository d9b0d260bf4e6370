#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "online/AdMobManager_Interstitial.h"
#include "online/GooglePlayGameService.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

// A checkpoint's pad, the child "CheckPoint" of "CheckPoint_<n>": ends a segment when the ball reaches it in
// order. It also holds the run state that travels with the checkpoints across scenes.
class CheckPoint : public engine::Component {
    ENGINE_COMPONENT(CheckPoint)
  private:
    engine::Ref<AdMobManager_Interstitial> script;

  public:
    // The checkpoint the next run of the course starts from.
    static int32_t START_CHECK_POINT_ID;
    // The checkpoint the current run is at.
    static int32_t PATH_CHECK_POINT_ID;
    // The goal's number: checkpoints run from 1 to NUMBER.
    static constexpr int32_t NUMBER = 26;
    // Checkpoint n is the scene object GOAL_NAME + n.
    static const std::string GOAL_NAME;

  private:
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::GameObject> display2;
    glm::vec3 displayPosBk{0.0f};
    glm::vec3 displayPosBk2{0.0f};
    engine::Ref<engine::GameObject> gameSystem;
    engine::Ref<engine::TextLabel> bestCountLabelMin;
    engine::Ref<engine::TextLabel> bestCountLabelSec;
    engine::Ref<engine::TextLabel> bestCountLabelMSec;
    engine::Ref<GooglePlayGameService> gpgs;

  public:
    void OnCreate() override;
    void OnStart() override;
    void OnContactBegin(const engine::Collision& collision) override;

  private:
    // This checkpoint's number, read from its parent's name.
    int32_t Number() const;
    const std::string& ParentName() const;
    void PassInOrder(int32_t n, const std::string& checkPointName, engine::GameObject& ball);
    void TouchOutOfOrder(int32_t n, const std::string& checkPointName);
    void AnimationEnd();
    void AnimationEnd2();
};
