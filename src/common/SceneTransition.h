#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"

// The pieces of a change of screen that every screen uses: the back key, the fade to black and the
// background load whose activation waits for the final fade.
namespace transition {

struct FadeTiming {
    float duration;
    float delay;
};

// Every transition that fades the music out gives it this long.
inline constexpr float kMusicFade = 0.5f;
inline constexpr FadeTiming kBackButtonFade{1.5f, 0.5f};
// The back key, the title's Exit and its recommended-games button.
inline constexpr FadeTiming kBackKeyFade{0.75f, 0.5f};
// The final fade of a prepared transition.
inline constexpr FadeTiming kPreparedFade{0.5f, 0.1f};
// How long a prepared transition waits once its scene is loaded, before the final fade.
inline constexpr float kLoadedWait = 1.0f;

// The Android back key (Escape) held in this frame, or the gamepad's B pressed in it with nothing open over
// the screen; on desktop Escape is no back key.
bool BackKeyHeld(engine::World& world);

// Fades the screen to opaque black, then calls `done`; a fade already running is replaced, callback included.
void FadeToBlack(engine::World& world, FadeTiming timing, std::function<void()> done);

// The immediate kind of change: the music fades, the screen fades to black, then `scene` loads at once and
// `busy` clears. `busy` is the flag of a component of the screen being left; the fade ends with its scene.
void FadeAndLoad(engine::World& world, bool& busy, FadeTiming timing, const std::string& scene);

// Starts the background load of `scene` with its activation held.
std::shared_ptr<engine::AsyncLoad> LoadHeld(engine::World& world, const std::string& scene);

// Logs the load's progress ("0.5", "50%") while it is below 0.9, or "100%" and "Scene Loaded" once it has got
// there; returns whether it has.
bool ReportLoad(const engine::AsyncLoad& load);

}  // namespace transition
