#pragma once

#include <chrono>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

// What the windowed tests share: running under Xvfb with a hard timeout, and reading the screenshots.
namespace windowed {

// llvmpipe has been seen to stall for a minute and then ignore SIGTERM.
constexpr auto kHardTimeout = std::chrono::seconds(120);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<glm::u8vec3> pixels;
    // Rows from the top, as in the file.
    glm::u8vec3 At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Empty when the file cannot be read.
Image LoadPng(const std::filesystem::path& path);

struct Outcome {
    bool timedOut = false;
    int exitCode = -1;
    std::string output;
};

// Runs a command in a process group of its own, output to a file; past the timeout the whole group (Xvfb
// included) gets SIGKILL. Two xvfb-run at once can pick the same display: the loser is tried again.
Outcome RunWithHardTimeout(const std::vector<std::string>& command, const std::filesystem::path& outputFile);

// How many pixels of the rectangle [from, to) pass the test; the rectangle is clipped to the image.
int CountIn(const Image& image, glm::ivec2 from, glm::ivec2 to, bool (*test)(glm::u8vec3));

}  // namespace windowed
