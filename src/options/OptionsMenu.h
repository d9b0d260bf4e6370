#pragma once

#include <functional>

#include "options/GameOptions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

// The options screen over the title or the paused course: each change is stored and applied at once. Its
// close button, Escape or the gamepad's B close it.
class OptionsMenu : public engine::Component {
    ENGINE_COMPONENT(OptionsMenu)
  public:
    OptionsMenu() { runsWhenClockStopped = true; }

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::TextLabel> musicValue;
    engine::Ref<engine::TextLabel> effectsValue;
    engine::Ref<engine::TextLabel> fullscreenValue;
    engine::Ref<engine::TextLabel> languageValue;
    engine::Ref<engine::TextLabel> flickModeValue;

    bool isOpen() const { return panel && panel->activeSelf(); }
    void Open();
    void Close();

    void OnCreate() override;
    void OnFrame() override;

  private:
    void Change(const std::function<void(GameOptions&)>& change);
    void Refresh();

    GameOptions options_;
    // Opened this frame: the key that opened it must not close it.
    int64_t openedIn_ = -1;
};
