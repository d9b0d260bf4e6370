#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// `flickball store list|get KEY|set KEY TEXT|set-int KEY N|clear` on the records of dataDir; args are the
// words after `store`. Returns the exit code: 0 done, 1 the records cannot be reached or the key is absent,
// 2 bad usage. Every problem is one line on err.
int RunStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace engine
