#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace engine {

// Enabled cameras on active objects in drawing order: by depth, equal depths in the world's object order.
std::vector<Camera*> CamerasInDrawOrder(World& world);

// [{name, depth, viewport [x, y, width, height], aspect}] for the snapshot's "cameras".
nlohmann::json CamerasSnapshot(World& world);

}  // namespace engine
