#pragma once

#include "platform/app/AppContext.h"

namespace engine {

// The whole program: command line, store, world, the headless or windowed frame loop, and the exit code.
int RunApplication(int argc, char** argv, const GameSetup& setup);

}  // namespace engine
