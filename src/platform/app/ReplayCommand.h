#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/AppContext.h"

namespace engine {

// `flickball replay list|export ID FILE|import FILE|verify FILE` on the kept runs of dataDir; args are the
// words after `replay`. Returns the exit code: 0 done (verify: reproduced), 1 the records cannot be reached,
// the run is not kept or (verify) the times differ, 2 bad usage or not a readable replay of this course and
// simulation. Every problem is one line on err.
int RunReplayCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                     const GameSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace engine
