/*
 * Turns button messages, keys and loss of focus into two states, paused and running, and holds the
 * game clock while paused. Pause and Continue are the only places that switch the state, and each
 * ignores a call that would change nothing. Leaving for the title is final: it keeps the hold and
 * ends the key handling.
 */
#include "course/PauseMenu.h"

#include "course/GameScript.h"
#include "course/TouchListener.h"
#include "options/OptionsMenu.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using engine::Key;
using engine::PadButton;
using engine::World;

namespace {

// Hold and release must name the same holder, so both use this constant.
constexpr const char* kClockHolder = "pause";

}  // namespace

void PauseMenu::OnCreate() {
    OnMessage(kPausePressed, [this] { Pause(); });
    OnMessage(kContinuePressed, [this] { Continue(); });
    OnMessage(kRetryPressed, [this] { Retry(); });
    OnMessage(kTitlePressed, [this] { ToTitle(); });
    OnMessage(kOptionsPressed, [this] {
        if (auto* menu = options ? options->GetComponent<OptionsMenu>() : nullptr) menu->Open();
    });
}

void PauseMenu::OnFrame() {
    if (leaving_) return;
    World& world = gameObject().world();
    const engine::Input& input = world.input();
    const bool escape = world.platform == engine::RuntimePlatform::Desktop && input.GetKeyDown(Key::Escape);
    const bool start = input.GetPadButtonDown(PadButton::Start);
    if (!paused_) {
        // Losing focus only pauses; play resumes on a press. The else keeps one press from pausing
        // and continuing in the same frame.
        if (escape || start || input.focusLost()) Pause();
    } else if (!OptionsOpen() && (escape || start || input.GetPadButtonDown(PadButton::B))) {
        Continue();
    }
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    gameObject().world().HoldClock(kClockHolder);
    if (panel) panel->setActive(true);
    if (pauseButton) pauseButton->setActive(false);
    engine::Log::Info("pause");
}

void PauseMenu::Continue() {
    if (!paused_) return;
    paused_ = false;
    World& world = gameObject().world();
    world.ReleaseClock(kClockHolder);
    // The press that answered the menu is the menu's, up to its release.
    world.input().CapturePointer();
    if (panel) panel->setActive(false);
    if (pauseButton) pauseButton->setActive(true);
    engine::Log::Info("continue");
}

void PauseMenu::Retry() {
    // Comes first so that the clock is released before the ball is put back.
    Continue();
    if (auto* listener = ball ? ball->GetComponent<TouchListener>() : nullptr) listener->Retry();
}

void PauseMenu::ToTitle() {
    if (!paused_ || leaving_) return;
    // The course stays stopped while the screen fades to black; the clock goes with the scene.
    leaving_ = true;
    if (panel) panel->setActive(false);
    if (gameSystem) gameSystem->SendMessage(GameScript::kTitlePressed);
}

// ToTitle leaves without Continue, so the hold taken by Pause is given back here.
void PauseMenu::OnDestroy() { gameObject().world().ReleaseClock(kClockHolder); }

bool PauseMenu::OptionsOpen() const {
    auto* menu = options ? options->GetComponent<OptionsMenu>() : nullptr;
    return menu && menu->isOpen();
}
