#pragma once

#include <nlohmann/json.hpp>

#include "platform/app/AppContext.h"

namespace engine {

// The state of the run as JSON: scene, frame, time, every object, the store and the game's own sections.
nlohmann::json MakeSnapshot(AppContext& context);

// The snapshot as the file holds it. Bytes that are not UTF-8 are written as U+FFFD, and the log names where.
std::string SnapshotText(nlohmann::json snapshot);

}  // namespace engine
