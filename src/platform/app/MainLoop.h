#pragma once

#include <memory>

#include "platform/app/GameRun.h"

namespace engine {

// Runs the game to its end and returns the exit code; in the browser a windowed game is handed to the
// page's animation-frame callback instead, and this returns 0 at once.
int RunMainLoop(std::unique_ptr<GameRun> run);

}  // namespace engine
