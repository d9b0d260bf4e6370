/*
 * Keeps recorded runs as replay text in a database table and prunes them as they are added. Store
 * inserts a run, reads the whole table back through ParseReplay, and deletes what KeptRuns does
 * not name. List and Text read the table, parsed or raw, and BestRun applies the same facts to a
 * list already read. Database errors end here as a log line and an empty or false result.
 */
#include "platform/replay/RunsTable.h"

#include <fmt/core.h>

#include "platform/core/Log.h"
#include "platform/store/DatabaseError.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreFlush.h"

namespace engine {
namespace {

// With the goal false, the total of 0 cannot win as best complete run, and without segments the
// row holds no segment's best time.
RunFacts Summary(int64_t id, const Replay* replay) {
    // A row that no longer reads counts as a plain run, and goes once ten later ones are kept.
    if (!replay) return {id, false, 0, {}};
    return {id, replay->goal, replay->totalHundredths, replay->segments};
}

}  // namespace

std::optional<int64_t> RunsTable::Store(const Replay& replay) {
    Database* db = nullptr;
    try {
        db = &tables_.Get();
        // Takes the write lock at once, so no other connection can write between the insert and
        // the pruning.
        db->Exec("BEGIN IMMEDIATE");
        auto insert = db->Prepare("INSERT INTO runs (replay) VALUES (?1) RETURNING id");
        insert.Bind(1, ReplayText(replay));
        insert.Step();
        int64_t id = insert.Int(0);
        // The insert has stopped at its returned row; SQLite does not commit while a writing
        // statement is unfinished.
        insert.Reset();
        std::vector<RunFacts> summaries;
        auto select = db->Prepare("SELECT id, replay FROM runs");
        while (select.Step()) {
            auto read = ParseReplay(select.Text(1));
            summaries.push_back(Summary(select.Int(0), read.replay ? &*read.replay : nullptr));
        }
        auto kept = KeptRuns(summaries);
        auto remove = db->Prepare("DELETE FROM runs WHERE id = ?1");
        // The new run is among the summaries, with the highest id, so it is judged by the same
        // rule as the others.
        for (const auto& summary : summaries) {
            if (kept.count(summary.id)) continue;
            remove.Bind(1, summary.id).Step();
            remove.Reset();
        }
        db->Exec("COMMIT");
        if (KeyValueStore::HasCurrent() && KeyValueStore::Current().persistent()) FlushStoreToDevice();
        return id;
    } catch (const DatabaseError& e) {
        // db is still null when opening the tables failed, and then there is nothing to roll back.
        if (db) {
            try {
                db->Exec("ROLLBACK");
            } catch (const DatabaseError&) {
                // No transaction was open.
            }
        }
        Log::Error(fmt::format("cannot store the run in {} ({})", tables_.Where(), e.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<RunsTable::Run>> RunsTable::List() {
    std::vector<Run> runs;
    try {
        auto select = tables_.Get().Prepare("SELECT id, replay FROM runs ORDER BY id");
        while (select.Step()) {
            auto read = ParseReplay(select.Text(1));
            // A row that does not parse is skipped without a log line and stays in the table.
            if (read.replay) runs.push_back({select.Int(0), std::move(*read.replay)});
        }
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot read the runs in {} ({})", tables_.Where(), e.what()));
        return std::nullopt;
    }
    return runs;
}

// Returns the text unparsed, even for a row List skips. An unknown id and a failed read both give
// nullopt; only the failure is logged.
std::optional<std::string> RunsTable::Text(int64_t id) {
    try {
        auto select = tables_.Get().Prepare("SELECT replay FROM runs WHERE id = ?1");
        select.Bind(1, id);
        if (select.Step()) return select.Text(0);
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot read the runs in {} ({})", tables_.Where(), e.what()));
    }
    return std::nullopt;
}

bool RunsTable::DeleteAll() {
    try {
        // AUTOINCREMENT remembers the highest id used, so later runs do not reuse the deleted ids.
        tables_.Get().Exec("DELETE FROM runs");
        return true;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot delete the runs in {} ({})", tables_.Where(), e.what()));
        return false;
    }
}

std::optional<int64_t> BestRun(const std::vector<RunsTable::Run>& runs) {
    std::vector<RunFacts> summaries;
    summaries.reserve(runs.size());
    for (const auto& run : runs) summaries.push_back(Summary(run.id, &run.replay));
    return BestCompleteRun(summaries);
}

}  // namespace engine
