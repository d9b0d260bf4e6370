#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

// Stored records and the total they make, for each place that shows or posts the total of the best times.
struct TotalCase {
    const char* name;
    // The stored time of checkpoint n: nullptr for not reached, "" for reached without a time (what a touch
    // out of order leaves).
    std::function<const char*(int)> time;
    // What the records screen shows, and what the leaderboard gets (-1: nothing is posted).
    const char* shown;
    int64_t milliseconds;
};

inline const std::vector<TotalCase>& TotalCases() {
    static const std::vector<TotalCase> cases = {
        {"Empty", [](int) { return nullptr; }, "TOTAL --:--.--", -1},
        // 1300 hundredths carry 13 seconds; 273 seconds carry 4 minutes.
        {"AllAtTenAndAHalfSeconds", [](int) { return "00:10.50"; }, "TOTAL 04:33.00", 273000},
        {"WholeHoursKept", [](int) { return "02:59.99"; }, "TOTAL 77:59.74", 4679740},
        {"CarriesIntoAnHour",
         [](int n) {
             const char* first[] = {"30:50.99", "31:50.99", "00:30.99", "00:00.48"};
             return n <= 4 ? first[n - 1] : "00:00.00";
         },
         "TOTAL 63:13.45", 3793450},
        {"HundredMinutesAndMore", [](int n) { return n <= 25 ? "04:00.00" : "00:00.50"; }, "TOTAL 100:00.50",
         6000500},
        {"GoalMissing", [](int n) { return n <= 25 ? "00:10.00" : nullptr; }, "TOTAL --:--.--", -1},
        {"OneReachedWithoutATime", [](int n) { return n == 3 ? "" : "00:01.00"; }, "TOTAL --:--.--", -1},
        {"AnUnreadableTime", [](int n) { return n == 3 ? "00:1x.00" : "00:01.00"; }, "TOTAL --:--.--", -1},
        {"AnImpossibleTime", [](int n) { return n == 3 ? "2147483647:59.99" : "00:01.00"; }, "TOTAL --:--.--",
         -1},
        {"SecondsPastAMinute", [](int n) { return n == 3 ? "00:75.00" : "00:01.00"; }, "TOTAL --:--.--", -1},
    };
    return cases;
}

// Writes the case's records for checkpoints 1 to 26 into a store, as the game keeps them.
inline void StoreTotalCase(engine::KeyValueStore& store, const TotalCase& c) {
    for (int n = 1; n <= 26; ++n) {
        const char* time = c.time(n);
        if (!time) continue;
        store.SetString("CheckPoint_" + std::to_string(n), "true");
        if (*time) store.SetString("CheckPointTime_" + std::to_string(n), time);
    }
}
