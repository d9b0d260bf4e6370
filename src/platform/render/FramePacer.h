#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Holds the windowed loop to a frame rate by sleeping out the rest of each frame, so a screen at rest
// costs little even where presenting does not wait for the display. Frames are planned on one timeline:
// an oversleep shortens the next wait instead of being lost.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    // What the pacer reads and waits on; the system's clock unless a test brings its own.
    struct Timeline {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };

    explicit FramePacer(double framesPerSecond, Timeline timeline = SystemTimeline());

    // Waits until the current frame's planned end, then starts the next one; returns the seconds since the
    // previous call (the nominal frame time on the first call).
    double NextFrame();

  private:
    static Timeline SystemTimeline();

    Clock::duration period_;
    Timeline timeline_;
    Clock::time_point planned_;
    Clock::time_point lastWake_;
    bool started_ = false;
};

}  // namespace engine
