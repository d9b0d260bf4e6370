#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the records live: the --data-dir option, else $XDG_DATA_HOME/flickball, else
// ~/.local/share/flickball.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& dataDirOption);

}  // namespace engine
