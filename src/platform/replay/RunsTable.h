#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/KeptRuns.h"
#include "platform/replay/Replay.h"
#include "platform/store/RecordsTables.h"

namespace engine {

// The kept runs as replay files, in a table of their own in the records database (see RecordsTables and
// KeptRuns). A failed read or write is logged as one error line.
class RunsTable {
  public:
    struct Run {
        int64_t id = 0;
        Replay replay;
    };

    // Stores the run and prunes the others in one transaction, so a crash loses at most this run; its id.
    std::optional<int64_t> Store(const Replay& replay);
    // Every readable run, oldest first; none, after logging why, when the table cannot be read.
    std::optional<std::vector<Run>> List();
    // The file of one run, as it was stored.
    std::optional<std::string> Text(int64_t id);
    bool DeleteAll();

  private:
    RecordsTables tables_{
        "CREATE TABLE IF NOT EXISTS runs (id INTEGER PRIMARY KEY AUTOINCREMENT, replay TEXT NOT NULL)"};
};

// The best complete run of a list, if any run's goal counted.
std::optional<int64_t> BestRun(const std::vector<RunsTable::Run>& runs);

}  // namespace engine
