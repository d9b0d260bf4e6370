/*
 * Paces frames against planned end times one period apart, while reporting the time that really
 * passed between wakes.
 */
#include "platform/render/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond, Timeline timeline)
    : period_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))),
      timeline_(std::move(timeline)) {}

FramePacer::Timeline FramePacer::SystemTimeline() {
    return {[] { return Clock::now(); },
            [](Clock::time_point until) { std::this_thread::sleep_until(until); }};
}

double FramePacer::NextFrame() {
    if (!started_) {
        started_ = true;
        planned_ = lastWake_ = timeline_.now();
        return std::chrono::duration<double>(period_).count();
    }
    // Advancing the plan, not the wake time, absorbs oversleep: with a 16 ms period, waking at 18
    // instead of 16 leaves 14 ms until 32.
    planned_ += period_;
    Clock::time_point now = timeline_.now();
    if (now < planned_) {
        timeline_.sleepUntil(planned_);
        now = timeline_.now();
    } else if (now - planned_ > period_) {
        // After a stall the plan starts again from now rather than rushing frames out to catch up.
        planned_ = now;
    }
    double elapsed = std::chrono::duration<double>(now - lastWake_).count();
    lastWake_ = now;
    return elapsed;
}

}  // namespace engine
