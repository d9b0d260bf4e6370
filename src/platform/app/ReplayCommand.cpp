/*
 * Carries out the replay subcommand: it lists, exports and imports kept runs, or plays a replay
 * file again and compares the outcome with the recording. RunReplayCommand checks the words first,
 * then sends verify straight to a headless game run, while the other verbs open the records and
 * work through a RunsTable. The verbs return an exit code, and a RunError thrown on the way is
 * turned into its message and code at the end of RunReplayCommand.
 */
#include "platform/app/ReplayCommand.h"

#include <fmt/core.h>

#include <charconv>
#include <map>

#include "platform/app/GameRun.h"
#include "platform/app/ReplayFile.h"
#include "platform/app/RunError.h"
#include "platform/core/CommandVerb.h"
#include "platform/core/ErrorEcho.h"
#include "platform/core/OutputFile.h"
#include "platform/replay/RunsTable.h"
#include "platform/store/KeyValueStore.h"

namespace engine {
namespace {

constexpr const char* kUsage =
    "usage: flickball replay list|export ID FILE|import FILE [--data-dir DIR] | replay verify FILE";

int Usage(std::ostream& err, const std::string& problem) {
    err << "flickball replay: " << problem << "; " << kUsage << '\n';
    return 2;
}

// Works in whole hundredths, so no rounding creeps in: 12345 gives "123.45", and 1205 gives
// "12.05" because the remainder is padded to two digits.
std::string Seconds(int64_t hundredths) {
    return fmt::format("{}.{:02}", hundredths / 100, hundredths % 100);
}

// The records of the data directory, as the current store while the command runs.
class OpenRecords {
  public:
    explicit OpenRecords(const std::filesystem::path& dataDir) : store_(KeyValueStore::Open(dataDir)) {
        KeyValueStore::SetCurrent(store_.get());
    }
    // The body runs before store_ is destroyed, so the current store never points at one that is
    // gone.
    ~OpenRecords() { KeyValueStore::SetCurrent(nullptr); }
    OpenRecords(const OpenRecords&) = delete;
    OpenRecords& operator=(const OpenRecords&) = delete;
    // Without the file the command would show or change runs that vanish at exit.
    bool persistent() const { return store_->persistent(); }

  private:
    std::unique_ptr<KeyValueStore> store_;
};

int List(RunsTable& runs, std::ostream& out) {
    auto kept = runs.List();
    if (!kept) return 1;
    // Empty when no run qualifies; comparing an empty optional with an id is false, so no line is
    // then marked best.
    auto best = BestRun(*kept);
    for (const auto& run : *kept) {
        const Replay& r = run.replay;
        out << fmt::format("{} {} start {} total {} {}{}\n", run.id, r.date, r.startCheckPoint,
                           Seconds(r.totalHundredths), r.goal ? "goal" : "no-goal",
                           best == run.id ? " best" : "");
    }
    return 0;
}

int Export(RunsTable& runs, const std::string& idText, const std::string& file, std::ostream& err) {
    int64_t id = 0;
    if (idText == "best") {
        auto kept = runs.List();
        if (!kept) return 1;
        auto best = BestRun(*kept);
        if (!best) {
            err << "flickball replay: no kept run reached the goal\n";
            return 1;
        }
        id = *best;
    } else {
        auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // The text must be used up to its end, so "12x" is refused as bad usage and does not
        // export run 12.
        if (error != std::errc() || end != idText.data() + idText.size() || idText.empty())
            return Usage(err, "'" + idText + "' is not a run id or best");
    }
    auto text = runs.Text(id);
    if (!text) {
        err << "flickball replay: no kept run has the id " << id << '\n';
        return 1;
    }
    OutputFile out(file);
    out.Write(*text);
    // A failed write is reported here, after Commit, so success may not be assumed any earlier.
    if (auto problem = out.Commit()) {
        err << "flickball replay: cannot write " << file << " (" << *problem << ")\n";
        return 1;
    }
    return 0;
}

int Import(RunsTable& runs, const std::string& file, std::ostream& out) {
    // LoadReplayFile throws when the file cannot be read or parsed, so read.replay is set once it
    // returns.
    ReadReplay read = LoadReplayFile(file);
    auto id = runs.Store(*read.replay);
    if (!id) return 1;
    out << *id << '\n';
    return 0;
}

Options VerifyOptions(const std::string& file) {
    Options options;
    options.headless = true;
    options.replayFile.emplace(file);
    return options;
}

int Verify(const std::string& file, const GameSetup& setup, std::ostream& out, std::ostream& err) {
    GameRun run(VerifyOptions(file), setup);
    // The work is done in the loop's condition: frames run until one returns false, and Finish
    // must come before the score is compared.
    while (run.Frame()) {
    }
    if (int code = run.Finish(); code != 0) return 1;
    // The recorded times come from reading the file here, to be set against the score of the run
    // just played.
    Replay recorded = LoadReplayFile(file).replay.value();
    Replay played = run.Score().value();
    // Recorded times by checkpoint. Each one that the new run also reached is erased below, so
    // what is left over was recorded but not reached. With 1 and 2 recorded and only 1 played, 2
    // remains and gets its own line.
    std::map<int, int64_t> was;
    for (const auto& segment : recorded.segments) was[segment.checkPoint] = segment.hundredths;
    for (const auto& segment : played.segments) {
        auto it = was.find(segment.checkPoint);
        out << fmt::format("segment {} {}", segment.checkPoint, Seconds(segment.hundredths));
        if (it == was.end()) out << " (not recorded)";
        if (it != was.end() && it->second != segment.hundredths)
            out << " (recorded " << Seconds(it->second) << ")";
        out << '\n';
        // Erased last, because the lines above still read the recorded time through it.
        if (it != was.end()) was.erase(it);
    }
    for (const auto& [checkPoint, hundredths] : was)
        out << fmt::format("segment {} not reached (recorded {})\n", checkPoint, Seconds(hundredths));
    out << "total " << Seconds(played.totalHundredths);
    if (played.totalHundredths != recorded.totalHundredths)
        out << " (recorded " << Seconds(recorded.totalHundredths) << ")";
    out << '\n';
    // Compares the segments as a whole and the goal too, so a run can fail to reproduce even when
    // its total is the same.
    bool same = played.segments == recorded.segments && played.totalHundredths == recorded.totalHundredths &&
                played.goal == recorded.goal;
    if (played.goal != recorded.goal)
        err << "flickball replay: the goal " << (played.goal ? "counts" : "does not count")
            << ", recorded the other way\n";
    out << (same ? "reproduced" : "not reproduced") << '\n';
    return same ? 0 : 1;
}

}  // namespace

int RunReplayCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                     const GameSetup& setup, std::ostream& out, std::ostream& err) {
    // The number of words that must follow each verb. A new verb needs an entry here as well as a
    // branch below.
    static const std::map<std::string, size_t> kOperands = {
        {"list", 0}, {"export", 2}, {"import", 1}, {"verify", 1}};
    // The branches below index args without checking its size, so this has to come first.
    if (auto problem = VerbProblem(args, kOperands)) return Usage(err, *problem);
    try {
        // Handled before the records are opened: verify needs only the file, and works without a
        // data directory.
        if (args[0] == "verify") return Verify(args[1], setup, out, err);
        // In place before the store is opened and until after it is closed, since several paths
        // below return 1 without writing to err themselves.
        ScopedSink echo(std::make_shared<ErrorEcho>(err, "flickball replay: "));
        OpenRecords records(dataDir);
        if (!records.persistent()) return 1;
        RunsTable runs;
        if (args[0] == "list") return List(runs, out);
        if (args[0] == "export") return Export(runs, args[1], args[2], err);
        return Import(runs, args[1], out);
    } catch (const RunError& e) {
        err << e.message << '\n';
        return e.code;
    }
}

}  // namespace engine
