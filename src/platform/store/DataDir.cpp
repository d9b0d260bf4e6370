/*
 * Works out the records directory from the option, the environment or the account's home, and
 * creates a path part by part with owner-only mode.
 */
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    // The option is taken as given, so a relative path counts from the working directory.
    if (dataDirOption) return *dataDirOption;
    // The base directory convention ignores an empty or relative value.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "flickball";
    return HomeDir() / ".local" / "share" / "flickball";
}

std::error_code CreatePrivateDirectories(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir.lexically_normal()) {
        partial /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        // EEXIST is normal for parents such as /home. It also comes up when a plain file is in the
        // way, which the directory check after the loop catches.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    }
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    return error;
}

}  // namespace engine
