#pragma once

#include <nlohmann/json.hpp>

#include "platform/app/AppContext.h"

namespace engine {

// The state of the run as JSON: scene, frame, time, every object, the store and the game's own sections.
nlohmann::json MakeSnapshot(AppContext& context);

}  // namespace engine
