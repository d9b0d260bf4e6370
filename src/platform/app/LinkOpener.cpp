#include "platform/app/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {
namespace {

bool Refuse(const std::string& opener, const std::string& link, int error) {
    Log::Warning("cannot open link " + link + " with " + opener + ": " + std::strerror(error));
    return false;
}

}  // namespace

bool OpenLink(const std::string& opener, const std::string& link) {
    // A failed exec reports its errno through this pipe; a successful one closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return Refuse(opener, link, errno);
    const char* argv[] = {opener.c_str(), link.c_str(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        return Refuse(opener, link, error);
    }
    if (child == 0) {
        // The opener runs in a grandchild that nobody waits for: this child leaves at once.
        pid_t grandchild = fork();
        if (grandchild == 0) execvp(argv[0], const_cast<char* const*>(argv));
        int error = errno;
        if (grandchild > 0) _exit(0);
        // The second fork or the exec failed.
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    waitpid(child, nullptr, 0);
    if (got == static_cast<ssize_t>(sizeof error)) return Refuse(opener, link, error);
    return true;
}

}  // namespace engine
