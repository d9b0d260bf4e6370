#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace engine {

// [{name, depth, viewport [x, y, width, height], aspect}] for the snapshot's "cameras", in drawing order.
nlohmann::json CamerasSnapshot(World& world);

}  // namespace engine
