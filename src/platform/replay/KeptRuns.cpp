/*
 * Chooses the ids of the runs to keep: the fastest that reached the goal, the holder of the best
 * time for each checkpoint, and the latest by id. They are gathered in a set, so a run chosen
 * twice appears once.
 */
#include "platform/replay/KeptRuns.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct Holder {
    int64_t hundredths;
    int64_t id;
    // Equal times go to the lower id, so the order of the input does not decide the holder.
    bool operator<(const Holder& other) const {
        return hundredths != other.hundredths ? hundredths < other.hundredths : id < other.id;
    }
};

}  // namespace

std::optional<int64_t> BestCompleteRun(const std::vector<RunFacts>& runs) {
    std::optional<Holder> best;
    for (const auto& run : runs) {
        Holder total{run.totalHundredths, run.id};
        if (run.goal && (!best || total < *best)) best = total;
    }
    if (!best) return std::nullopt;
    return best->id;
}

std::set<int64_t> KeptRuns(const std::vector<RunFacts>& runs) {
    std::set<int64_t> kept;
    std::map<int, Holder> segmentBest;
    std::vector<int64_t> ids;
    for (const auto& run : runs) {
        ids.push_back(run.id);
        // Segments count even when their run did not reach the goal.
        for (const auto& segment : run.segments) {
            Holder time{segment.hundredths, run.id};
            auto [it, added] = segmentBest.emplace(segment.checkPoint, time);
            if (!added && time < it->second) it->second = time;
        }
    }
    if (auto best = BestCompleteRun(runs)) kept.insert(*best);
    for (const auto& [checkPoint, holder] : segmentBest) kept.insert(holder.id);
    // Highest ids first, so the loop below takes the newest.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    for (size_t i = 0; i < ids.size() && i < kLastRunsKept; ++i) kept.insert(ids[i]);
    return kept;
}

}  // namespace engine
