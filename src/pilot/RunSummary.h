#pragma once

#include <chrono>
#include <map>
#include <string>

#include "platform/core/Log.h"

// What an autoplay run achieved, read from the game's own log: each checkpoint's segment time and whether it
// was stored as a new record.
class RunSummary : public engine::LogSink {
  public:
    RunSummary() : started_(std::chrono::steady_clock::now()) {}
    void Write(const engine::LogEntry& entry) override;
    // The table printed at the end of `make play`.
    std::string Report(int64_t frames, double gameSeconds, int falls) const;

  private:
    struct Segment {
        std::string time;
        bool record = false;
    };
    std::map<int, Segment> segments_;
    int last_ = -1;
    bool goal_ = false;
    std::chrono::steady_clock::time_point started_;
};
