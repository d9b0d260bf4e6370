#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayHooks.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

// The replay in a file, with its events parsed; a `RunError` (exit 2) with one line saying why not.
ReadReplay LoadReplayFile(const std::string& path);
// A `RunError` (exit 2) when the replay was recorded on another course or simulation, or the game records
// no runs.
void CheckReplayFits(const Replay& replay, const ReplayHooks& hooks, const std::string& path);
// A store that ends with the run, holding the records the run started with.
std::unique_ptr<KeyValueStore> StoreOfReplay(const Replay& replay);

}  // namespace engine
