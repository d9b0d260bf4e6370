#pragma once

#include "platform/app/AppContext.h"
#include "platform/app/FrameRunner.h"

namespace engine {

// Plays in a window until it is closed or the runner says stop; returns the exit code.
int RunWindowed(AppContext& context, FrameRunner& runner);

}  // namespace engine
