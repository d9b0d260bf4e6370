/*
 * Plays whole games by starting the built executable as a child process and judges each run by
 * what it leaves behind: exit status, log, printed output and a JSON snapshot. Each test gets a
 * scratch folder of its own. Run and Store point the program at the same data folder inside it, so
 * records written by one process are there for the next, and a test can prepare a store or compare
 * two runs. The reading helpers then turn the files into values to compare, which works only once
 * the run that writes them has ended.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/SegmentTime.h"

namespace fs = std::filesystem;

namespace {

// Whole-game runs of the real binary, headless, with the pilot playing.
class Autoplay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs of the suite (other checkouts, CI jobs) out of each other's way.
        dir = fs::temp_directory_path() /
              ("flickball-e2e-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A failed test keeps its folder and process ids get reused, so an old folder of this name
        // may exist, and records left in it would change the run.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // The name is the stem of the run's log, snapshot and output files, so two runs in one test
    // keep separate files while sharing one data folder. The shell splits args, so one string can
    // carry several options.
    int Run(const std::string& args, const std::string& name) {
        std::string command = std::string(FLICKBALL_BINARY) + " --headless --data-dir " +
                              (dir / "data").string() + " --log " + (dir / (name + ".log")).string() +
                              " --snapshot " + (dir / (name + ".json")).string() + " " + args + " > " +
                              (dir / (name + ".out")).string() + " 2>&1";
        int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code: exit code 1 arrives as 256 on Linux.
        // -1 lies outside the exit codes 0 to 255, so an abnormal end cannot pass for one.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Goes through the program's own store command, so the tests need not know how records are
    // kept on disk. Only standard output is dropped; error messages still show.
    int Store(const std::string& args) {
        std::string command = std::string(FLICKBALL_BINARY) + " store " + args + " --data-dir " +
                              (dir / "data").string() + " > /dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that does not exist reads as an empty string, so a search in it fails its expectation
    // instead of throwing.
    std::string Read(const std::string& file) const {
        std::ifstream in(dir / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::json Snapshot(const std::string& name) const {
        // Parsing throws on an empty or cut-off file, which ends the test as failed.
        return nlohmann::json::parse(Read(name + ".json"));
    }
    // The result points into the snapshot passed in, which must outlive it. The first object of
    // that name wins, and null means there is none.
    static const nlohmann::json* Object(const nlohmann::json& snapshot, const std::string& name) {
        for (const auto& o : snapshot["objects"]) {
            if (o["name"] == name) return &o;
        }
        return nullptr;
    }
    static SegmentTime Time(const std::string& text) {
        auto time = SegmentTime::Parse(text);
        // A missing or malformed time ends the test here, so it can never count as a zero time in
        // a sum or comparison.
        if (!time) throw std::runtime_error("no time: '" + text + "'");
        return *time;
    }

    fs::path dir;
};

// Ten minutes of game time at most.
const std::string kLimit = "--seconds 600";

}  // namespace

TEST_F(Autoplay, FreshRunFromTheTitleRecordsEveryCheckpointAndTheTotal) {
    ASSERT_EQ(Run("--autoplay " + kLimit, "first"), 0) << Read("first.out");
    std::string log = Read("first.log");
    EXPECT_NE(log.find("\tlog\t【Goal】C\n"), std::string::npos);
    auto snapshot = Snapshot("first");
    EXPECT_EQ(snapshot["scene"], "scene_ranking");
    // The records screen has started its music again; the effects of the run stay in the kept pool.
    EXPECT_EQ(snapshot["audio"]["bgm"]["clip"], "bgm");
    EXPECT_EQ(snapshot["audio"]["bgm"]["playing"], true);
    EXPECT_FALSE(snapshot["audio"]["se"].empty());
    // The total is added up from the 26 stored texts, so the displayed total and the submitted
    // score are both held against the same independent sum.
    SegmentTime sum;
    for (int n = 1; n <= 26; ++n) {
        const auto& store = snapshot["store"];
        // The default "" makes a missing key a plain mismatch instead of an exception.
        ASSERT_EQ(store.value("CheckPoint_" + std::to_string(n), ""), "true") << n;
        std::string time = store.value("CheckPointTime_" + std::to_string(n), "");
        ASSERT_TRUE(SegmentTime::Parse(time)) << n << " " << time;
        sum += Time(time);
        const auto* row = Object(snapshot, "DisplayData" + std::to_string(n));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ((*row)["text"], time);
    }
    const auto* total = Object(snapshot, "DisplayTotal");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ((*total)["text"], "TOTAL " + sum.ToString());
    EXPECT_EQ(snapshot["services"]["scores"]["leaderboard_total_time"], sum.Milliseconds());
}

TEST_F(Autoplay, SecondRunKeepsEveryRecordOrBetters) {
    ASSERT_EQ(Run("--autoplay " + kLimit, "first"), 0) << Read("first.out");
    // auto copies the store out of the temporary snapshot; a reference into it would dangle after
    // this statement.
    auto before = Snapshot("first")["store"];
    // Same data folder as the first run, so this one starts with the records just made.
    ASSERT_EQ(Run("--autoplay " + kLimit, "second"), 0) << Read("second.out");
    std::string log = Read("second.log");
    auto after = Snapshot("second")["store"];
    for (int n = 1; n <= 26; ++n) {
        std::string key = "CheckPointTime_" + std::to_string(n);
        EXPECT_EQ(after.value("CheckPoint_" + std::to_string(n), ""), "true") << n;
        EXPECT_LE(Time(after.value(key, "")), Time(before.value(key, ""))) << n;
    }
    size_t kept = 0, bettered = 0;
    // Stepping one byte past each hit keeps find from returning it again. The extra character
    // before 更新 in this phrase means neither phrase contains the other, so no message is counted
    // twice.
    for (size_t at = 0; (at = log.find("[チェックポイントタイム未更新]", at)) != std::string::npos; ++at)
        ++kept;
    for (size_t at = 0; (at = log.find("[チェックポイントタイム更新]", at)) != std::string::npos; ++at)
        ++bettered;
    EXPECT_GE(kept + bettered, 26u);
}

TEST_F(Autoplay, StartingPastAMissingCheckpointReturnsTheBallWhereTheRecordBreaksOff) {
    for (int n = 1; n <= 25; ++n) {
        // Leaves 1 to 8 unbroken and 10 to 25 recorded behind a gap, so 8 is the last checkpoint
        // before the break although the run starts at 13.
        if (n == 9) continue;
        ASSERT_EQ(Store("set CheckPoint_" + std::to_string(n) + " true"), 0);
        ASSERT_EQ(Store("set CheckPointTime_" + std::to_string(n) + " 00:09.00"), 0);
    }
    // The stream is a temporary, destroyed at the end of the statement, so the script is flushed
    // and closed before the game opens it.
    std::ofstream(dir / "select.txt") << "# thirteen times Next, then Try\n"
                                      <<
        [] {
            std::string lines;
            for (int i = 0; i < 13; ++i) {
                // The leading numbers run from 120 (i = 0) to 264 (i = 12), so the Try click at
                // 300 comes after the last Next.
                lines += std::to_string(120 + 12 * i) + " click NextButton\n";
            }
            return lines;
        }() << "300 click TryButton\n";
    ASSERT_EQ(Run("--autoplay --scene scene_select --input " + (dir / "select.txt").string() +
                      " --until [GOAL:RETURN]:CheckPoint_8 " + kLimit,
                  "return"),
              0)
        << Read("return.out");
    auto snapshot = Snapshot("return");
    EXPECT_EQ(snapshot["run_state"]["PATH_CHECK_POINT_ID"], 8);
    EXPECT_EQ(snapshot["run_state"]["START_CHECK_POINT_ID"], 13);
    // The ball waits two units above checkpoint 8's pad.
    const nlohmann::json* pad = nullptr;
    // Matched by full path, because the last part, CheckPoint, does not say which checkpoint it
    // belongs to.
    for (const auto& o : snapshot["objects"]) {
        if (o["path"] == "stageObject/CheckPoint_8/CheckPoint") pad = &o;
    }
    const auto* ball = Object(snapshot, "Ball");
    ASSERT_TRUE(pad && ball);
    for (int axis = 0; axis < 3; ++axis) {
        // Only axis 1 is raised: a pad at (3, 5, 7) puts the ball at (3, 7, 7).
        double expected = (*pad)["position"][axis].get<double>() + (axis == 1 ? 2.0 : 0.0);
        EXPECT_NEAR((*ball)["position"][axis].get<double>(), expected, 1e-3) << axis;
    }
}

TEST_F(Autoplay, SameRunTwiceWritesTheSameLog) {
    ASSERT_EQ(Run("--autoplay --seconds 60", "a"), 0) << Read("a.out");
    // The second run must also start without records, since times kept from the first would change
    // what it logs.
    fs::remove_all(dir / "data");
    ASSERT_EQ(Run("--autoplay --seconds 60", "b"), 0) << Read("b.out");
    // Compared byte for byte, so the log can hold nothing that varies between runs, such as the
    // wall-clock time or its own file name.
    EXPECT_EQ(Read("a.log"), Read("b.log"));
}

TEST_F(Autoplay, TouchOnlyPilotFinishesTheCourseWithFlicksAndDoubleTaps) {
    ASSERT_EQ(Run("--autoplay touch --seconds 900", "touch"), 0) << Read("touch.out");
    std::string log = Read("touch.log");
    EXPECT_NE(log.find("\tlog\t【Goal】C\n"), std::string::npos);
    // Five gaps, each jumped with a double tap.
    size_t doubleTaps = 0;
    for (size_t at = 0; (at = log.find("\tlog\tdouble tap\n", at)) != std::string::npos; ++at) ++doubleTaps;
    EXPECT_GE(doubleTaps, 5u);
    std::string out = Read("touch.out");
    EXPECT_NE(out.find("26 segments, goal;"), std::string::npos) << out;
    EXPECT_NE(out.find("records: kept in " + (dir / "data").string()), std::string::npos) << out;
    auto store = Snapshot("touch")["store"];
    for (int n = 1; n <= 26; ++n) EXPECT_EQ(store.value("CheckPoint_" + std::to_string(n), ""), "true") << n;
}

TEST_F(Autoplay, WithoutADataDirectoryThePilotLeavesThePlayersRecordsAlone) {
    const fs::path home = dir / "home";
    // Built by hand because Run always passes --data-dir. The variables hold for this one command:
    // HOME moves into the scratch folder, and the empty XDG_DATA_HOME hides an inherited value,
    // which would otherwise lead away from the path checked below.
    std::string command = "HOME=" + home.string() + " XDG_DATA_HOME= " + FLICKBALL_BINARY +
                          " --headless --autoplay --seconds 60 > " + (dir / "demo.out").string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("demo.out");
    EXPECT_NE(Read("demo.out").find("records: a throw-away store"), std::string::npos) << Read("demo.out");
    EXPECT_FALSE(fs::exists(home / ".local/share/flickball/records.db"));
}
