/*
 * Reads a file through the system calls in chunks, checking the size limit against the bytes that
 * actually arrive. The size from fstat serves as a hint for reserving memory, so sources that
 * report none are read the same way. A failed open leaves the caller's text as it was; a later
 * failure empties it.
 */
#include "platform/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    text.clear();
    // Sized up front, so a large file (the 4 MB font) is read in a few calls without regrowing.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        text.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes));
    char chunk[64 * 1024];
    std::optional<std::string> problem;
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // Checked before appending, so text stays within the limit; a file of exactly maxBytes
        // passes.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            problem = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
            break;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    // Drops the part already read, so a failure does not hand back half a file.
    if (problem) text.clear();
    return problem;
}

}  // namespace engine
