#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/replay/Replay.h"

namespace engine {

// A replay's frame times, one frame after the other.
class ReplayClock {
  public:
    explicit ReplayClock(std::vector<Replay::FrameTimes> times) : times_(std::move(times)) {}
    // The next frame's time; the last one again once they have run out.
    double Next() {
        if (run_ < times_.size() && used_ == times_[run_].count) {
            ++run_;
            used_ = 0;
        }
        if (run_ >= times_.size()) return times_.empty() ? 0.0 : times_.back().dt;
        ++used_;
        return times_[run_].dt;
    }

  private:
    std::vector<Replay::FrameTimes> times_;
    size_t run_ = 0;
    int64_t used_ = 0;
};

}  // namespace engine
