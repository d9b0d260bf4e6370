#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/render/UiShape.h"

namespace engine {

// The 2D picture of a frame, bottom layer first: the canvas, the screen fade, the dialog, the service
// overlays, the debug overlay. Plain data, so that what the window shows can be checked without one.
std::vector<UiShape> LayOutUi(World& world);

}  // namespace engine
