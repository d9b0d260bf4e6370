#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/app/AppContext.h"
#include "platform/app/FrameRunner.h"
#include "platform/app/Options.h"
#include "platform/app/StopSignals.h"
#include "platform/app/WindowedDriver.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayClock.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

// One game from start to finish, driven a frame at a time so that either a plain loop or the browser's
// animation-frame callback can run it. Setting up throws `RunError` for bad input.
class GameRun {
  public:
    GameRun(Options options, const GameSetup& setup);
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    ~GameRun();

    // Runs one frame; false once the run should stop (and then no more frames run).
    bool Frame();
    // Exit hooks, snapshot and stats; returns the exit code.
    int Finish();
    bool isHeadless() const { return options_.headless; }
    // A replay's header with the result of playing it again; none without `--replay`.
    std::optional<Replay> Score() const;

  private:
    Options options_;
    StopSignals stopSignals_;
    std::shared_ptr<FileLogSink> fileLog_;
    std::shared_ptr<StderrLogSink> errors_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<World> world_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<FrameRunner> runner_;
    std::unique_ptr<WindowedDriver> window_;
    std::optional<Replay> replay_;
    std::unique_ptr<ReplayClock> clock_;
    std::chrono::steady_clock::time_point wallStart_;
    int code_ = 0;
};

}  // namespace engine
