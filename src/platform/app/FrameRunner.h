#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/AppContext.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"

namespace engine {

// Notices the first log line that contains a text (`--until`).
class UntilSink : public LogSink {
  public:
    explicit UntilSink(std::string text) : text_(std::move(text)) {}
    void Write(const LogEntry& entry) override {
        if (entry.text.find(text_) != std::string::npos) reached = true;
    }
    bool reached = false;

  private:
    std::string text_;
};

// Runs frames the same way for the headless and the windowed driver, and knows when the run should stop.
class FrameRunner {
  public:
    FrameRunner(AppContext& context, std::unique_ptr<ScriptInputSource> script);
    ~FrameRunner();

    // Starts the input of a frame that will run for `dt`: the previous frame's edges go, the script's events
    // for this frame come in. The input is gathered at the end of the time the frame covers, so events are
    // stamped from the frame clock plus `dt`, which keeps them in step with the wall however the frames vary.
    void BeginInput(double dt);
    // The rest of the frame; `render` runs between the world's update and its end of frame.
    void Run(double dt, const std::function<void()>& render = {});
    // Shows the drawn frame; timed apart, because a software GL does much of its drawing in the swap.
    void Present(const std::function<void()>& swap);
    bool shouldStop() const;
    bool untilMissed() const;
    std::string StatsReport(double wallSeconds) const;

  private:
    enum Phase { kInput, kUpdate, kRender, kEnd, kPresent, kPhaseCount };

    // One clock reading ends a phase and starts the next: under wasm each reading is a call out to
    // JavaScript.
    void EndPhase(Phase phase);

    AppContext& context_;
    std::unique_ptr<ScriptInputSource> script_;
    std::shared_ptr<UntilSink> until_;
    std::array<double, kPhaseCount> phaseSeconds_{};
    double frameSeconds_ = 0.0;
    double longestFrame_ = 0.0;
    std::chrono::steady_clock::time_point phaseStart_;
    int64_t framesRun_ = 0;
};

}  // namespace engine
