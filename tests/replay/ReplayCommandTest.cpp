/*
 * Runs the replay command in-process against a temporary data directory and checks its exit code,
 * output and error text. Tests first fill the records with Keep, then call Command, which opens
 * nothing itself but hands the directory to RunReplayCommand. Stored runs are numbered from 1 in
 * the order they were kept, and the expected ids in the tests rest on that.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "platform/app/ReplayCommand.h"
#include "platform/replay/Replay.h"
#include "platform/replay/RunsTable.h"
#include "store/StoreFixture.h"

using engine::KeyValueStore;
using engine::Replay;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

// Equal arguments give equal replays, so a test can build a run again to get the exact text that
// an export should hold.
Replay MadeRun(bool goal, int64_t total, std::vector<Replay::Segment> segments = {}) {
    Replay r;
    r.course = r.simulation = "0123456789abcdef";
    r.flickMode = "strict";
    r.date = "2026-12-26T07:40:00Z";
    r.frameTimes = {{1.0 / 60.0, 10}};
    r.goal = goal;
    r.totalHundredths = total;
    r.segments = std::move(segments);
    return r;
}

class ReplayCommandTest : public StoreFixture {
  protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };

    // Each call has streams of its own, so a Result holds the output of that one command only.
    Result Command(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        int code = engine::RunReplayCommand(args, dir, {}, out, err);
        return {code, out.str(), err.str()};
    }
    // Stores runs in the data directory's records, as the game does at the end of each one.
    void Keep(const std::vector<Replay>& runs) {
        // RunsTable is given no store and works on the current one, so the store is made current
        // before the first Store. It is unset again before the local pointer closes it, or the
        // current store would point at a destroyed object.
        auto store = KeyValueStore::Open(dir);
        KeyValueStore::SetCurrent(store.get());
        for (const auto& run : runs) ASSERT_TRUE(engine::RunsTable().Store(run));
        KeyValueStore::SetCurrent(nullptr);
    }
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ReplayCommandTest, ListShowsEachKeptRunByIdAndMarksTheBestCompleteOne) {
    // Run 3 is the best: 8000 beats 9000, while the lower totals 100 and 50 belong to runs that
    // never reached the goal.
    Keep({MadeRun(false, 100), MadeRun(true, 9000), MadeRun(true, 8000), MadeRun(false, 50)});
    auto list = Command({"list"});
    ASSERT_EQ(list.code, 0) << list.err;
    auto lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_THAT(lines[i], StartsWith(std::to_string(i + 1) + " "));
    EXPECT_THAT(lines[2], HasSubstr("best"));
    for (size_t i : {0u, 1u, 3u}) EXPECT_THAT(lines[i], Not(HasSubstr("best"))) << i;
}

TEST_F(ReplayCommandTest, StoringPrunesToTheBestTheSegmentHoldersAndTheLastTen) {
    // Run 1 has the best total and run 2 has segment 1's best, 300 against 400. The loop adds ids
    // 3 to 14, of which the last ten are 5 to 14. Ids 3 and 4 are pruned, leaving 2 + 10 = 12
    // lines with id 5 on the third.
    std::vector<Replay> runs = {MadeRun(true, 8000), MadeRun(false, 0, {{1, 300}})};
    for (int i = 0; i < 12; ++i) runs.push_back(MadeRun(true, 9000 + i, {{1, 400}}));
    Keep(runs);
    auto lines = Lines(Command({"list"}).out);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_THAT(lines[0], StartsWith("1 "));
    EXPECT_THAT(lines[0], HasSubstr("best"));
    EXPECT_THAT(lines[1], StartsWith("2 "));
    EXPECT_THAT(lines[2], StartsWith("5 "));
}

TEST_F(ReplayCommandTest, ExportAndImportCarryARunByteForByte) {
    Keep({MadeRun(true, 9000), MadeRun(true, 8000)});
    const auto file = dir / "best.replay";
    ASSERT_EQ(Command({"export", "best", file.string()}).code, 0);
    EXPECT_EQ(ReadBytes(file), engine::ReplayText(MadeRun(true, 8000)));
    ASSERT_EQ(Command({"export", "1", (dir / "one.replay").string()}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "one.replay"), engine::ReplayText(MadeRun(true, 9000)));

    auto imported = Command({"import", file.string()});
    EXPECT_EQ(imported.code, 0) << imported.err;
    // The import prints just the id it gave. The run has the same content as run 2 but is stored
    // as a new one, so the list grows to three.
    EXPECT_EQ(imported.out, "3\n");
    EXPECT_EQ(Lines(Command({"list"}).out).size(), 3u);
}

TEST_F(ReplayCommandTest, UsageMissingRunsAndBadFilesAreOneLineEach) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Only a first line, so the file can be opened but not parsed; the absent file below covers
    // the other failure.
    WriteBytes(dir / "bad.replay", "flickball-replay 1\n");
    // Code 2 stands for a wrong command line or a file that can't be used, code 1 for a proper
    // request that finds no run. Nothing is stored in this test, so both id 7 and best come up
    // empty.
    const Case cases[] = {
        {{}, 2, "a command is missing"},
        {{"play"}, 2, "unknown command 'play'"},
        {{"export", "1"}, 2, "export takes 2 argument(s), not 1"},
        {{"export", "first", "x"}, 2, "'first' is not a run id or best"},
        {{"export", "7", (dir / "x").string()}, 1, "no kept run has the id 7"},
        {{"export", "best", (dir / "x").string()}, 1, "no kept run reached the goal"},
        {{"import", (dir / "bad.replay").string()}, 2, "is not a readable replay"},
        {{"import", (dir / "absent").string()}, 2, "cannot read replay"},
    };
    for (const auto& c : cases) {
        auto result = Command(c.args);
        EXPECT_EQ(result.code, c.code) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

}  // namespace
