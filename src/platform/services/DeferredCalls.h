#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Runs a handler given to a stand-in client; one that throws is logged as an error of that client and ends
// alone, so that the frame goes on.
void RunGuarded(std::string_view client, const std::function<void()>& handler);

// Answers that a stand-in client gives on a later frame than the one that asked, in the order asked.
class DeferredCalls {
  public:
    void Add(int64_t frame, std::function<void()> call);
    // Runs the calls added before `frame`; calls added meanwhile wait for a later frame.
    void RunDue(int64_t frame, std::string_view client);

  private:
    std::vector<std::pair<int64_t, std::function<void()>>> calls_;
};

}  // namespace engine
