#pragma once

#include <array>
#include <csignal>

namespace engine {

// While it lives, SIGINT, SIGTERM and SIGHUP ask the run to stop at the end of the frame, as closing the
// window does, so that the snapshot and the log are still written. A second signal ends the process at once.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool Received();

  private:
    std::array<struct sigaction, 3> previous_{};
};

}  // namespace engine
