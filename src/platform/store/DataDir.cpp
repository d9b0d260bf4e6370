#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& dataDirOption) {
    if (dataDirOption) return *dataDirOption;
    // The base directory convention ignores an empty or relative value.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "flickball";
    return HomeDir() / ".local" / "share" / "flickball";
}

}  // namespace engine
