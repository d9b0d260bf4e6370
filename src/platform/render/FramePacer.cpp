#include "platform/render/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond)
    : period_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {
}

double FramePacer::NextFrame() {
    if (!started_) {
        started_ = true;
        frameStart_ = Clock::now();
        return std::chrono::duration<double>(period_).count();
    }
    std::this_thread::sleep_until(frameStart_ + period_);
    Clock::time_point now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    return elapsed;
}

}  // namespace engine
