#pragma once

#include "platform/input/Input.h"

namespace engine {

// A press anywhere on the screen this frame: the mouse button or a finger going down, or a scripted click.
// The stand-in clients' overlays close on it; the UI layer still takes the scripted clicks.
bool ScreenClicked(const Input& input);

}  // namespace engine
