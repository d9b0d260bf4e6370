#pragma once

#include "platform/core/World.h"
#include "platform/services/GameServices.h"

namespace engine {

// How the stand-in clients answer for this run (`--signin`, `--ads`).
void ConfigureServices(World& world, SignInAnswer signIn, bool adsFail);

}  // namespace engine
