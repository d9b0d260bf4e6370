#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "platform/replay/Replay.h"

namespace engine {

// What the keeping rule looks at in a stored run; a higher id is a later run.
struct RunFacts {
    int64_t id = 0;
    bool goal = false;
    int64_t totalHundredths = 0;
    std::vector<Replay::Segment> segments;
};

constexpr size_t kLastRunsKept = 10;

// The runs to keep: the best complete run (lowest total of the runs whose goal counted), for each segment the
// run that holds its best time, and the last ten. A tie goes to the earlier run.
std::set<int64_t> KeptRuns(const std::vector<RunFacts>& runs);
// The best complete run alone.
std::optional<int64_t> BestCompleteRun(const std::vector<RunFacts>& runs);

}  // namespace engine
