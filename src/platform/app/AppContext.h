#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/app/Options.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayHooks.h"

namespace engine {

// What the game gets at start-up: the world to fill and the places to hook into the run.
struct AppContext {
    World& world;
    const Options& options;
    // Sections the game adds to the snapshot (run state, audio, services).
    std::vector<std::function<void(nlohmann::json&)>> snapshotSections;
    // Run each frame after the input script and before the world's frame (the autoplay pilot drives input
    // here).
    std::vector<std::function<void(World&)>> inputFeeders;
    // Run once when the run ends, before the snapshot (summaries).
    std::vector<std::function<void()>> exitHooks;
    ReplayHooks replay;
};

using GameSetup = std::function<void(AppContext&)>;

}  // namespace engine
