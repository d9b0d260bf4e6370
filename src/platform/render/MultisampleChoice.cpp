/*
 * Starts on unless the mode is Off, and only ever goes from on to off. In auto mode SetRenderer
 * can end it by the renderer's name and FrameTook by the median of recent frame times; both do
 * nothing once it is off, so the first reason stays.
 */
#include "platform/render/MultisampleChoice.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// A frame rate this far below the target is a budget missed, not the jitter of a busy machine.
constexpr double kMissedBy = 1.25;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

MultisampleChoice::MultisampleChoice(MultisampleMode mode, double frameBudgetSeconds)
    : mode_(mode), budget_(frameBudgetSeconds), on_(mode != MultisampleMode::Off) {
    if (mode == MultisampleMode::Off) reason_ = "turned off";
}

bool MultisampleChoice::IsSoftwareRenderer(const std::string& renderer) {
    std::string name = Lower(renderer);
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

void MultisampleChoice::SetRenderer(const std::string& renderer) {
    if (mode_ != MultisampleMode::Auto || !on_ || !IsSoftwareRenderer(renderer)) return;
    on_ = false;
    reason_ = "software renderer " + renderer;
}

void MultisampleChoice::FrameTook(double seconds) {
    if (mode_ != MultisampleMode::Auto || !on_) return;
    // A ring: frame 33 overwrites frame 1.
    recent_[seen_++ % kWindow] = seconds;
    if (seen_ < kWindow) return;
    // nth_element reorders its input, so it works on a copy.
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    // For a budget of 16 ms the limit is 20 ms; at least half of the 32 frames must exceed it.
    if (sorted[kWindow / 2] <= budget_ * kMissedBy) return;
    on_ = false;
    reason_ = "frames missed their budget";
}

}  // namespace engine
