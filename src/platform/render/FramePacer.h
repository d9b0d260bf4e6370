#pragma once

#include <chrono>

namespace engine {

// Holds the windowed loop to a frame rate by sleeping out the rest of each frame, so a screen at rest
// costs little even where presenting does not wait for the display.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond);

    // Waits until the current frame has lasted its share, then starts the next one; returns the seconds
    // since the previous call (the nominal frame time on the first call).
    double NextFrame();

  private:
    Clock::duration period_;
    Clock::time_point frameStart_;
    bool started_ = false;
};

}  // namespace engine
