/*
 * Starts a command as a child process, waits for it by polling up to a deadline, and hands back
 * its exit code and captured output; it also loads a PNG into memory and counts matching pixels.
 * Output travels through a file, which is read after the child has ended.
 */
#include "WindowedRun.h"

#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace windowed {
namespace {

Outcome RunOnce(const std::vector<std::string>& command, const fs::path& outputFile) {
    pid_t pid = fork();
    if (pid == 0) {
        // The child leads a new group with its own pid as the id, which is what the kill of -pid
        // below relies on.
        setpgid(0, 0);
        // Under the sanitizers Mesa unloads its driver before the leak check, which then reports the driver's
        // own allocations from an unknown module that no suppression can name; memory errors are still
        // caught.
        if (const char* asan = std::getenv("ASAN_OPTIONS")) {
            setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
        }
        // Mode "w" empties the file, so each attempt's output replaces the last.
        FILE* out = std::fopen(outputFile.c_str(), "w");
        if (out) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed. _exit skips the exit handlers and buffers copied from the
        // parent.
        std::perror("cannot start xvfb-run");
        _exit(127);
    }
    Outcome outcome;
    auto deadline = std::chrono::steady_clock::now() + kHardTimeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            // Collects the killed child so no zombie stays; having died by a signal, it gives exit
            // code -1.
            waitpid(pid, &status, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    outcome.output = text.str();
    return outcome;
}

}  // namespace

Image LoadPng(const fs::path& path) {
    Image image;
    int channels = 0;
    // Asks for 3 channels whatever the file has, so pixel i starts at byte 3 * i.
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(path.c_str(), &image.width, &image.height, &channels, 3), stbi_image_free);
    if (!data) return image;
    for (int i = 0; i < image.width * image.height; ++i) {
        const unsigned char* p = data.get() + 3 * i;
        image.pixels.emplace_back(p[0], p[1], p[2]);
    }
    return image;
}

Outcome RunWithHardTimeout(const std::vector<std::string>& command, const fs::path& outputFile) {
    Outcome outcome;
    for (int attempt = 0; attempt < 3; ++attempt) {
        outcome = RunOnce(command, outputFile);
        // Other failures, timeouts included, are returned at once; the third result is returned
        // whatever it says.
        if (outcome.output.find("Xvfb failed to start") == std::string::npos) break;
    }
    return outcome;
}

int CountIn(const Image& image, glm::ivec2 from, glm::ivec2 to, bool (*test)(glm::u8vec3)) {
    int count = 0;
    // At checks no bounds, so clipping comes first; an empty rectangle counts 0.
    for (int y = std::max(from.y, 0); y < std::min(to.y, image.height); ++y) {
        for (int x = std::max(from.x, 0); x < std::min(to.x, image.width); ++x) count += test(image.At(x, y));
    }
    return count;
}

}  // namespace windowed
