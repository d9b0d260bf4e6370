#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"

namespace {

using engine::FramePacer;
using namespace std::chrono_literals;

// A clock that only moves when the pacer sleeps (by `oversleep` more than asked) or the test spends time.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    FramePacer::Clock::duration oversleep = 2ms;

    FramePacer::Timeline Timeline() {
        return {[this] { return now; },
                [this](FramePacer::Clock::time_point until) { now = until + oversleep; }};
    }
};

TEST(FramePacer, OversleepsDoNotAddUpOverManyFrames) {
    FakeTime time;
    FramePacer pacer(60.0, time.Timeline());
    double total = 0.0;
    pacer.NextFrame();
    for (int i = 0; i < 1200; ++i) {
        time.now += 3ms;  // the frame's own work
        total += pacer.NextFrame();
    }
    // 20 s of frames at 60 fps, late by one oversleep at most.
    EXPECT_NEAR(total, 20.0, 0.003);
}

TEST(FramePacer, AStallStartsAFreshPlanInsteadOfABurst) {
    FakeTime time;
    time.oversleep = 0ms;
    FramePacer pacer(50.0, time.Timeline());
    pacer.NextFrame();
    time.now += 500ms;
    EXPECT_NEAR(pacer.NextFrame(), 0.5, 1e-9);
    // The frame after the stall waits a whole period again.
    EXPECT_NEAR(pacer.NextFrame(), 0.02, 1e-9);
}

}  // namespace
