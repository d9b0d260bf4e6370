#pragma once

#include <memory>
#include <string>

#include "online/AdMobManager.h"
#include "online/GooglePlayGameService.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scenes.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/TextLabel.h"

// The title screen: the sign-in display, the buttons that lead everywhere else, and the way out of the app.
// Leaving for another screen loads it in the background while the camera moves in and the ball spins up.
class TitleScript : public engine::Component {
    ENGINE_COMPONENT(TitleScript)
  public:
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> ball;

  private:
    engine::Ref<engine::RigidBody> rb;
    static constexpr float ADD_POWER = 100.0f;
    engine::Ref<GooglePlayGameService> gpgs;

  public:
    // Shown only while signed in to the game services.
    engine::Ref<engine::GameObject> googleButton1;
    engine::Ref<engine::GameObject> googleButton2;
    // The sign-in state; may be left unset.
    engine::Ref<engine::TextLabel> testDisplay;

  private:
    engine::Ref<AdMobManager> adMobManagerScript;
    // A transition is under way.
    bool isStageSelect = false;

  public:
    // The store link lists this publisher's games.
    std::string publisherName;

  private:
    // The final fade of a prepared transition has begun: nothing may replace it, or its load would never be
    // let through.
    bool isLeaving = false;

  public:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void StartPressed();
    void SelectPressed();
    void RankingPressed();
    void OsusumeButton();
    void GotoNextOsusume();
    void GooglePlayButton1();
    void GooglePlayButton2();
    void ExitButton();

  private:
    bool Busy() const { return isStageSelect || isLeaving; }
    void ShowSignIn();
    engine::Routine LoadScene(std::string scene);
    void transitionScene(const std::shared_ptr<engine::AsyncLoad>& async);
};
