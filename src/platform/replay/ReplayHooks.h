#pragma once

#include <functional>
#include <string>

#include "platform/replay/Replay.h"

namespace engine {

// What the game tells the engine about the runs it records.
struct ReplayHooks {
    // The scene a recorded run starts in; empty while the game records none.
    std::string scene;
    // Digest of the course data.
    std::string course;
    // Before the scene loads: the header's start checkpoint and flick mode take effect.
    std::function<void(const Replay&)> prepare;
    // After the last frame: the segments, total and goal as the run scored them.
    std::function<void(Replay&)> score;
};

// Digest of this build's simulation: a replay from another version may not play the same.
std::string SimulationDigest();

}  // namespace engine
