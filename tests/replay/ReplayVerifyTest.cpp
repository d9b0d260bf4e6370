/*
 * Plays a scripted run in the real game binary, builds a replay from its script and logged times,
 * and checks that the binary reproduces or refuses it as it should. SetUpTestSuite does the long
 * run once and leaves the result in static members that the tests share. Each test then starts the
 * game again through Game and judges it by its exit code and captured output: 0 for reproduced, 1
 * for different times, 2 for a replay it won't run.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "common/SegmentTime.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayHooks.h"
#include "scenes/CourseReplay.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty string,
// so a failed run shows up as missing text in the checks.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first nine checkpoints played from a script, then as a replay of that script: the game binary,
// headless.
class ReplayVerify : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running side by side out of each other's files; the
        // removal below clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("flickball-replay-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path script =
            fs::path(FLICKBALL_SOURCE_DIR) / "tests/game/course/first_nine_checkpoints.txt";
        scriptCode =
            Game("--headless --scene scene_01 --frames 4300 --data-dir '" + (dir / "data").string() +
                 "' --input '" + script.string() + "' --log '" + (dir / "script.log").string() + "'");
        // These digests come from the code linked into this test, while the game binary compares
        // them with its own, so both must be built from the same sources.
        run.course = CourseDigest();
        run.simulation = engine::SimulationDigest();
        run.flickMode = "strict";
        run.date = "2026-12-26T07:40:00Z";
        // Must agree with the --frames 4300 passed above: the replay covers the same frames, each
        // a sixtieth of a second, about 72 seconds in all.
        run.frameTimes = {{1.0 / 60.0, 4300}};
        run.events = Read(script);
        // The times the script's run logged at each checkpoint are what the replay must reproduce.
        const std::string log = Read(dir / "script.log");
        // Group 1 is the checkpoint's number and group 2 its time. The pattern has to follow the
        // game's log line exactly, or no segments are found.
        static const std::regex pass(R"(名称\[CheckPoint_([0-9]+)\] TIME\[([0-9:.]+)\])");
        SegmentTime total;
        for (std::sregex_iterator it(log.begin(), log.end(), pass), end; it != end; ++it) {
            SegmentTime time = SegmentTime::Parse((*it)[2].str()).value();
            // Milliseconds over ten are hundredths: 11020 becomes 1102.
            run.segments.push_back({std::stoi((*it)[1].str()), time.Milliseconds() / 10});
            total += time;
        }
        run.totalHundredths = total.Milliseconds() / 10;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // Returns the game's exit code, or -1 if it did not exit normally, for instance when a signal
    // ended it. Each call overwrites out.txt and err.txt, so Out and Err must be read before the
    // next one. The single quotes keep paths with spaces whole in the shell.
    static int Game(const std::string& args) {
        const std::string command = std::string("'") + FLICKBALL_BINARY + "' " + args + " > '" +
                                    (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int Verify(const engine::Replay& replay) { return VerifyText(engine::ReplayText(replay)); }
    static int VerifyText(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it.
        std::ofstream(dir / "run.replay", std::ios::binary) << text;
        return Game("replay verify '" + (dir / "run.replay").string() + "'");
    }
    static std::string Out() { return Read(dir / "out.txt"); }
    static std::string Err() { return Read(dir / "err.txt"); }

    static inline fs::path dir;
    // Stays -1 until the script has run, so a test that asserts 0 can't pass without it.
    static inline int scriptCode = -1;
    static inline engine::Replay run;
};

TEST_F(ReplayVerify, TheRecordedTimesAreReproducedToTheHundredth) {
    ASSERT_EQ(scriptCode, 0);
    // Guards against a log in which the pattern matched too little: a replay with hardly any times
    // would prove nothing.
    ASSERT_GE(run.segments.size(), 9u);
    EXPECT_EQ(Verify(run), 0) << Out() << Err();
    EXPECT_THAT(Out(), HasSubstr("segment 1 "));
    EXPECT_THAT(Out(), HasSubstr("reproduced\n"));
}

TEST_F(ReplayVerify, ATimeOffByAHundredthIsNotReproduced) {
    ASSERT_GE(run.segments.size(), 3u);
    // A copy, because run is shared by the whole suite and a change to it would leak into other
    // tests.
    engine::Replay changed = run;
    changed.segments[2].hundredths += 1;
    EXPECT_EQ(Verify(changed), 1) << Out() << Err();
    EXPECT_THAT(Out(), HasSubstr("(recorded "));
    EXPECT_THAT(Out(), HasSubstr("not reproduced"));
}

TEST_F(ReplayVerify, AnotherCourseAnotherSimulationOrNoReplayAreRefusedSayingWhich) {
    engine::Replay course = run;
    // ReplayText writes a fresh check line for the altered copy, so it is refused for its course
    // and not as a damaged file.
    course.course = "0000000000000000";
    EXPECT_EQ(Verify(course), 2);
    EXPECT_THAT(Err(), HasSubstr("recorded on another course"));
    engine::Replay simulation = run;
    simulation.simulation = "0000000000000000";
    EXPECT_EQ(Verify(simulation), 2);
    EXPECT_THAT(Err(), HasSubstr("recorded on another simulation version"));
    EXPECT_EQ(VerifyText("flickball-replay 1\n"), 2);
    EXPECT_THAT(Err(), HasSubstr("is not a readable replay"));
    EXPECT_EQ(Game("replay verify '" + (dir / "missing").string() + "'"), 2);
    EXPECT_THAT(Err(), HasSubstr("cannot read replay"));
}

TEST_F(ReplayVerify, AReplaysLogEqualsTheLogOfTheRunItRecords) {
    ASSERT_EQ(scriptCode, 0);
    std::ofstream(dir / "log.replay", std::ios::binary) << engine::ReplayText(run);
    // No scene, frame count or input script is passed here; all of that has to come from the
    // replay for the two logs to be equal.
    ASSERT_EQ(Game("--headless --replay '" + (dir / "log.replay").string() + "' --log '" +
                   (dir / "replay.log").string() + "'"),
              0)
        << Err();
    EXPECT_EQ(Read(dir / "replay.log"), Read(dir / "script.log"));
}

}  // namespace
