/*
 * Table-driven checks of KeptRuns, which takes the facts of runs from oldest to newest and returns
 * the ids worth keeping. A run can earn its place by being recent, by having the best complete
 * total or by holding a segment's best time. Each case compares the whole set, so a run kept
 * wrongly fails as surely as one dropped wrongly.
 */
#include <gtest/gtest.h>

#include "platform/replay/KeptRuns.h"

using engine::RunFacts;

namespace {

RunFacts Facts(int64_t id, bool goal, int64_t total, std::vector<engine::Replay::Segment> segments = {}) {
    return {id, goal, total, std::move(segments)};
}

// Runs 1..n with no goal and no segments: only recency keeps them.
std::vector<RunFacts> Plain(int n) {
    std::vector<RunFacts> runs;
    for (int id = 1; id <= n; ++id) runs.push_back(Facts(id, false, 0));
    return runs;
}

TEST(KeptRuns, BestTotalEachSegmentsBestAndTheLastTen) {
    struct Case {
        const char* what;
        std::vector<RunFacts> runs;
        std::set<int64_t> kept;
    };
    // Puts plain runs with ids from 100 after the older ones. Ten of them fill all the recent
    // places, so an older run can survive only through a best of its own.
    auto withOld = [](const std::vector<RunFacts>& older, int plainAfter) {
        auto runs = older;
        for (int id = 100; id < 100 + plainAfter; ++id) runs.push_back(Facts(id, false, 0));
        return runs;
    };
    // Ids 100 to 109, the runs that withOld adds when plainAfter is 10.
    std::set<int64_t> lastTen;
    for (int id = 100; id < 110; ++id) lastTen.insert(id);
    auto plus = [&](std::initializer_list<int64_t> ids) {
        auto kept = lastTen;
        kept.insert(ids);
        return kept;
    };
    // In the segment holders' case, run 2 has segment 1's best (400 against 500) and run 1 has
    // segment 2's (900 against 950 and 990), so run 3 holds nothing and goes.
    const Case cases[] = {
        {"nothing kept yet", {}, {}},
        {"fewer than ten", Plain(3), {1, 2, 3}},
        {"the eleventh goes", Plain(11), {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"an old best complete run stays", withOld({Facts(1, true, 9000), Facts(2, true, 9500)}, 10),
         plus({1})},
        {"the lowest total whose goal counted, not a lower total without the goal",
         withOld({Facts(1, true, 9000), Facts(2, false, 100)}, 10), plus({1})},
        {"a tie goes to the earlier run", withOld({Facts(1, true, 9000), Facts(2, true, 9000)}, 10),
         plus({1})},
        {"each segment's best holder stays",
         withOld({Facts(1, false, 0, {{1, 500}, {2, 900}}), Facts(2, false, 0, {{1, 400}, {2, 950}}),
                  Facts(3, false, 0, {{2, 990}})},
                 10),
         plus({1, 2})},
        {"one run holding several bests is kept once",
         withOld({Facts(1, true, 5000, {{1, 100}, {2, 100}})}, 10), plus({1})},
        {"an old segment time beaten by a recent run goes",
         [&] {
             // The newest run, id 109, takes segment 1 with 400 against 500, which leaves run 1 no
             // reason to stay.
             auto runs = withOld({Facts(1, false, 0, {{1, 500}})}, 10);
             runs.back().segments = {{1, 400}};
             return runs;
         }(),
         lastTen},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::KeptRuns(c.runs), c.kept) << c.what;
}

}  // namespace
