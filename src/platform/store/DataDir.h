#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

// Where the records live: the --data-dir option, else $XDG_DATA_HOME/flickball, else
// ~/.local/share/flickball.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& dataDirOption);

// Creates the directory and any missing parents with mode 0700, as the base directory rule asks; folders
// that exist keep their mode.
std::error_code CreatePrivateDirectories(const std::filesystem::path& dir);

}  // namespace engine
