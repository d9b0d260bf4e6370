#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace engine {

// {"achievements": [ids], "scores": {id: best}} for the snapshot's "services".
nlohmann::json ServicesSnapshot(World& world);

}  // namespace engine
