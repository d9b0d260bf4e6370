#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The course's pause: Escape (on desktop, where it is no back key), the pause button, the gamepad's Start or
// the window losing focus stop the game clock and show Continue, Retry, Title and Options. Retry puts the
// ball back on its last checkpoint once play is going again; Title leaves as the goal menu's button does,
// with the course still stopped.
class PauseMenu : public engine::Component {
    ENGINE_COMPONENT(PauseMenu)
  public:
    PauseMenu() { runsWhenClockStopped = true; }

    // What its buttons send it; the scene wires them with these.
    static constexpr const char* kPausePressed = "PausePressed";
    static constexpr const char* kContinuePressed = "ContinuePressed";
    static constexpr const char* kRetryPressed = "RetryPressed";
    static constexpr const char* kTitlePressed = "PauseTitlePressed";
    static constexpr const char* kOptionsPressed = "PauseOptionsPressed";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> options;
    engine::Ref<engine::GameObject> gameSystem;
    engine::Ref<engine::GameObject> ball;

    bool paused() const { return paused_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void Pause();
    void Continue();
    void Retry();
    void ToTitle();
    bool OptionsOpen() const;

    bool paused_ = false;
    bool leaving_ = false;
};
