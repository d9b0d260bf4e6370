/*
 * Loads a replay file, checks that it belongs to this game, and rebuilds the records its run began
 * with. The first two steps throw a RunError with exit code 2, so a caller that gets past them
 * holds a parsed, matching replay.
 */
#include "platform/app/ReplayFile.h"

#include "platform/app/RunError.h"
#include "platform/core/ReadFile.h"

namespace engine {

ReadReplay LoadReplayFile(const std::string& path) {
    std::string text;
    if (auto problem = ReadFile(path, kMaxReplayBytes, text))
        throw RunError{2, "flickball: cannot read replay " + path + " (" + *problem + ")"};
    ReadReplay read = ParseReplay(text);
    if (!read.replay) throw RunError{2, "flickball: " + path + " is " + read.error};
    return read;
}

void CheckReplayFits(const Replay& replay, const ReplayHooks& hooks, const std::string& path) {
    // Tested first: without a replay scene the game has no course worth comparing.
    if (hooks.scene.empty()) throw RunError{2, "flickball: this game plays no replays"};
    if (replay.course != hooks.course)
        throw RunError{2, "flickball: " + path + " was recorded on another course (" + replay.course +
                              ", here " + hooks.course + ")"};
    if (replay.simulation != SimulationDigest()) {
        throw RunError{2, "flickball: " + path + " was recorded on another simulation version (" +
                              replay.simulation + ", here " + SimulationDigest() + ")"};
    }
}

std::unique_ptr<KeyValueStore> StoreOfReplay(const Replay& replay) {
    // In memory, so replaying a run leaves the player's own records untouched.
    auto store = KeyValueStore::OpenInMemory();
    for (const auto& entry : replay.entries) {
        if (entry.isInt) {
            store->SetInt(entry.key, std::stoi(entry.value));
        } else {
            store->SetString(entry.key, entry.value);
        }
    }
    return store;
}

}  // namespace engine
