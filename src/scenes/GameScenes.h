#pragma once

#include "platform/app/AppContext.h"

// Registers the game's scenes and run hooks with the engine.
void RegisterGameScenes(engine::AppContext& context);
