/*
 * Starts the game as a direct child, stops it with a signal in mid-run and checks what is left on
 * disk. Start forks and executes without a shell in between, so the process id it returns is the
 * game's own and the signal reaches the game itself. WaitForLines uses the growing log as the sign
 * of how far the run has come, and Wait collects the child and tells how it ended. Files are
 * judged only after Wait, when the game can no longer write to them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The pilot's game, headless, stopped from outside while it runs.
class InterruptedRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("flickball-interrupted-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Each run has records of its own, so that an earlier run's times do not change what a later one logs.
    pid_t Start(const std::string& name, const std::string& limit) {
        std::vector<std::string> args = {FLICKBALL_BINARY,
                                         "--headless",
                                         "--autoplay",
                                         "--data-dir",
                                         (dir / (name + "-data")).string(),
                                         "--log",
                                         (dir / (name + ".log")).string(),
                                         "--snapshot",
                                         (dir / (name + ".json")).string()};
        // There is no shell to split the words, so "--seconds 600" is cut into two arguments here.
        std::istringstream words(limit);
        for (std::string word; words >> word;) args.push_back(word);
        pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            // The pointers lead into the strings of args, so args must not change between here and
            // execv. The list has to end with a null pointer.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stdout);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and buffered output that
            // the child inherited from the test program.
            _exit(127);
        }
        return child;
    }
    // Returns the raw status, because the callers must tell a death by signal from a normal exit.
    static int Wait(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(dir / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits until the running game's log holds at least this many lines.
    bool WaitForLines(const std::string& file, size_t lines) const {
        // Gives up after 6000 pauses of 5 ms, about 30 seconds plus the reading. A log that does
        // not exist yet reads as empty and counts as zero lines.
        for (int tries = 0; tries < 6000; ++tries) {
            std::string text = Read(file);
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static int64_t LastFrame(const std::string& log) {
        // Starting at size - 2 skips the newline that ends the log. For "1\ta\n25\tb\n" (9
        // characters) the search finds the newline at 3, so the last line starts at 4 and its
        // first field gives 25. The log must not be empty and must end in a newline.
        size_t start = log.rfind('\n', log.size() - 2);
        start = start == std::string::npos ? 0 : start + 1;
        return std::stoll(log.substr(start, log.find('\t', start) - start));
    }

    fs::path dir;
};

// Ten minutes of game time: far longer than any test waits.
const std::string kLong = "--seconds 600";

TEST_F(InterruptedRun, KilledRunLeavesTheLogOfEveryFrameBeforeTheKill) {
    struct Kill {
        std::string name;
        size_t afterLines;
    };
    // These are minimum line counts: the game keeps running between the poll and the kill, so a
    // log may be longer.
    const std::vector<Kill> kills = {{"early", 1}, {"mid", 40}, {"late", 400}};
    std::vector<std::string> logs;
    int64_t lastFrame = 0;
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.name);
        pid_t child = Start(kill.name, kLong);
        ASSERT_GT(child, 0);
        // The result is only asserted once the child is killed and collected; an assertion here
        // would leave the game running.
        bool grew = WaitForLines(kill.name + ".log", kill.afterLines);
        ::kill(child, SIGKILL);
        int status = Wait(child);
        ASSERT_TRUE(grew) << "the log did not grow while the game ran";
        // SIGKILL cannot be caught, so the game had no chance to write anything on its way out:
        // what the log holds was written while it played. The status also shows that the run had
        // not ended by itself.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        std::string log = Read(kill.name + ".log");
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n') << "a line was cut in half";
        lastFrame = std::max(lastFrame, LastFrame(log));
        logs.push_back(log);
    }
    // The same game played on past the latest kill: each killed log is its beginning, line for line.
    ASSERT_EQ(Wait(Start("whole", "--frames " + std::to_string(lastFrame + 2))), 0);
    std::string whole = Read("whole.log");
    for (size_t i = 0; i < logs.size(); ++i) {
        EXPECT_TRUE(whole.starts_with(logs[i])) << kills[i].name;
    }
}

TEST_F(InterruptedRun, StopSignalsEndTheRunWithItsLogAndSnapshot) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::string name = "signal-" + std::to_string(signal);
        SCOPED_TRACE(name);
        pid_t child = Start(name, kLong);
        ASSERT_GT(child, 0);
        // These signals end a process by default, so one sent right after the fork could hit
        // before the game is ready to handle it.
        ASSERT_TRUE(WaitForLines(name + ".log", 20));
        ::kill(child, signal);
        int status = Wait(child);
        // A normal exit with code 0 shows that the game caught the signal and finished by itself.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::string log = Read(name + ".log");
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n');
        auto snapshot = nlohmann::json::parse(Read(name + ".json"));
        // Not equal, because frames may pass after the last logged one without adding a line.
        EXPECT_GE(snapshot["frame"].get<int64_t>(), LastFrame(log));
        EXPECT_LT(snapshot["time"].get<double>(), 600.0) << "the run went on to its end";
    }
}

}  // namespace
