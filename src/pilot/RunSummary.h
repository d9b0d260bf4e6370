#pragma once

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "platform/core/Log.h"

// What an autoplay run achieved, read from the game's own log: each checkpoint's segment time, the flicks it
// took and whether it was stored as a new record; and where the records went.
class RunSummary : public engine::LogSink {
  public:
    explicit RunSummary(std::string records)
        : records_(std::move(records)), started_(std::chrono::steady_clock::now()) {}
    void Write(const engine::LogEntry& entry) override;
    // The table printed at the end of `make play`.
    std::string Report(int64_t frames, double gameSeconds, int falls) const;

  private:
    struct Segment {
        std::string time;
        bool record = false;
        int flicks = 0;
        // Frames from the pass before, falls and retries included; 0 for the first pass.
        int64_t frames = 0;
    };
    std::string records_;
    std::map<int, Segment> segments_;
    int last_ = -1;
    int64_t lastFrame_ = -1;
    int flicks_ = 0;
    int flicksSincePass_ = 0;
    int doubleTaps_ = 0;
    bool goal_ = false;
    std::chrono::steady_clock::time_point started_;
};
