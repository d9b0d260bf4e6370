/*
 * Runs the application with arguments, scripts and output paths that it must turn down or cannot
 * serve, and checks the exit code, the message and that the stored records are unchanged. SetUp
 * stores one record and keeps a text listing; Expect runs each table row and compares a fresh
 * listing with that copy. Code 2 stands for a refused argument, script or log path, and code 1 for
 * output that could not be written.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include "app/ApplicationFixture.h"
#include "platform/store/KeyValueStore.h"

using namespace engine;
using testing::HasSubstr;

namespace {

// Every refused run leaves the records as they were.
class RefusalTest : public ApplicationFixture {
  protected:
    void SetUp() override {
        // The base class wipes and recreates the directory, so it has to run before a store is
        // opened inside it.
        ApplicationFixture::SetUp();
        // This is the directory Run passes as --data-dir, so the refused runs work against this
        // very record.
        KeyValueStore::Open(dir / "data")->SetString("CheckPointTime_3", "00:12.34");
        stored = Listing();
    }
    // Opens the store anew on each call and joins its entries as key=text; pairs, so one string
    // comparison covers every key and text.
    std::string Listing() {
        std::string text;
        for (const auto& e : KeyValueStore::Open(dir / "data")->List()) text += e.key + "=" + e.text + ";";
        return text;
    }
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // The trace names the row's arguments when a check fails, and EXPECT rather than ASSERT lets
    // the remaining rows still run.
    void Expect(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.args));
            auto outcome = RunCapturingStderr(c.args);
            EXPECT_EQ(outcome.code, c.code);
            EXPECT_THAT(outcome.err, HasSubstr(c.message));
            // Exactly one newline means the user sees a single line: the message must be there,
            // with nothing else printed around it.
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
            EXPECT_EQ(Listing(), stored);
        }
    }
    std::string stored;
};

TEST_F(RefusalTest, NumbersMustBeDecimalFiniteAndInRange) {
    // Bad notation and bad values get different messages. 1e-999 is well-formed but smaller than
    // the smallest positive double, so it counts as out of range; 99999999999999999999 is all
    // digits but exceeds 64 bits. Forms that common number parsers accept, such as 0x10, a leading
    // space or an exponent in --frames, are refused as notation.
    Expect({
        {{"--headless", "--dt", "nan"}, 2, "--dt: 'nan' is not a finite number"},
        {{"--headless", "--dt", "inf"}, 2, "--dt: 'inf' is not a finite number"},
        {{"--headless", "--dt", "0"}, 2, "--dt: 0 is out of range"},
        {{"--headless", "--dt", "1e-999"}, 2, "--dt: 1e-999 is out of range"},
        {{"--headless", "--seconds", "nan"}, 2, "--seconds: 'nan' is not a finite number"},
        {{"--headless", "--seconds", "-inf"}, 2, "--seconds: '-inf' is not a finite number"},
        {{"--headless", "--seconds", "0x10"}, 2, "--seconds: '0x10' is not a finite number"},
        {{"--headless", "--frames", "0x10"}, 2, "--frames: '0x10' is not a decimal number"},
        {{"--headless", "--frames", "1e3"}, 2, "--frames: '1e3' is not a decimal number"},
        {{"--headless", "--frames", " 5"}, 2, "--frames: ' 5' is not a decimal number"},
        {{"--headless", "--frames", ""}, 2, "--frames: '' is not a decimal number"},
        {{"--headless", "--frames", "-1"}, 2, "--frames: -1 is out of range"},
        {{"--headless", "--frames", "99999999999999999999"},
         2,
         "--frames: 99999999999999999999 is out of range"},
        {{"--headless", "--size", ""}, 2, "--size: '' is not WIDTHxHEIGHT"},
    });
}

// Caught before the first frame: nothing runs, nothing is written.
TEST_F(RefusalTest, OutputsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    // The path itself is writable, so the refusal in the last row can only come from combining
    // --screenshot with --headless.
    std::string shot = (dir / "shot.png").string();
    Expect({
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--log", ""},
         2,
         "--log: the path is empty"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--snapshot", ""},
         2,
         "--snapshot: the path is empty"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--screenshot", ""},
         2,
         "--screenshot: the path is empty"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--screenshot", shot},
         2,
         "--screenshot needs a window, and --headless has none"},
    });
    EXPECT_FALSE(fs::exists(shot));
    // The fixture gives every run a data directory of its own, so these go straight in.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"flickball", "--headless", "--data-dir", ""},
          {"flickball", "store", "clear", "--data-dir", ""}}) {
        std::vector<char*> argv;
        argv.reserve(args.size());
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunApplication(static_cast<int>(argv.size()), argv.data(), SetUpTestGame), 2);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "flickball: --data-dir: the path is empty\n");
    }
    // An empty path has no folder of its own, so a stray file would land in the working directory.
    // The iterator skips the . and .. entries themselves, so a match here is a real leftover file.
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("..")) << entry.path();
    }
}

TEST_F(RefusalTest, LeadingZerosAreStillDecimal) {
    ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--frames", "010", "--snapshot",
                   (dir / "s.json").string()}),
              0);
    // Read as octal, 010 would give 8 frames; 10 shows that the leading zero is ignored.
    EXPECT_EQ(nlohmann::json::parse(Read("s.json"))["frame"], 10);
}

TEST_F(RefusalTest, InputScriptsThatCannotBeReadOrAreMalformed) {
    fs::create_directories(dir / "folder");
    std::string huge = (dir / "huge.txt").string();
    // The limit is 64 × 1,048,576 = 67,108,864 bytes; one byte more is the smallest file that must
    // be refused.
    fs::resize_file(Write("huge.txt", ""), (size_t{64} << 20) + 1);
    // /dev/zero never reaches an end, so the size limit has to hold while reading and cannot rest
    // on a file size asked for beforehand. In the last row frame 3 is at 3 × 0.05 = 0.15 s, and
    // 0.06 s earlier is 0.09 s, ahead of the 0.10 s of the line above.
    Expect({
        {{"--headless", "--input", (dir / "folder").string()},
         2,
         "cannot read input script " + (dir / "folder").string() + " (Is a directory)"},
        {{"--headless", "--input", (dir / "none").string()},
         2,
         "cannot read input script " + (dir / "none").string() + " (No such file or directory)"},
        {{"--headless", "--input", "/dev/zero"},
         2,
         "cannot read input script /dev/zero (larger than 64 MiB)"},
        {{"--headless", "--input", huge}, 2, "cannot read input script " + huge + " (larger than 64 MiB)"},
        {{"--headless", "--input", Write("nan.txt", "0 mouse-down nan 3\n")},
         2,
         "input:1: position 'nan 3' is not two numbers"},
        {{"--headless", "--input", Write("inf.txt", "0 key-down A\n1 touch-move 1 5 -inf\n")},
         2,
         "input:2: position '5 -inf' is not two numbers"},
        // At 20 frames a second, 0.06 s before frame 3 is before frame 2's sampling.
        {{"--headless", "--dt", "0.05", "--input",
          Write("early.txt", "2 touch-begin 0 1 1\n3-0.06 touch-end 0 1 1\n")},
         2,
         "input:2: 0.06 s before frame 3 comes before the line above it (the frame time is 0.05 s)"},
    });
}

TEST_F(RefusalTest, FailedWritesNameThePathAndTheReason) {
    std::string missing = (dir / "no-such-folder" / "out").string();
    // The click makes Echo log a line, which gives the run something to write to the log.
    std::string click = Write("in.txt", "0 mouse-down 1 1\n");
    // /dev/full can be opened but fails each write for lack of space, so a log there is found out
    // late and gives 1. A log in a missing folder already fails to open and gives 2, while a
    // snapshot in the same place gives 1.
    Expect({
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--input", click, "--log", "/dev/full"},
         1,
         "cannot write log file /dev/full (No space left on device)"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--snapshot", "/dev/full"},
         1,
         "cannot write snapshot /dev/full (No space left on device)"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--snapshot", missing},
         1,
         "cannot write snapshot " + missing + " (No such file or directory)"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--log", missing},
         2,
         "cannot write log file " + missing + " (No such file or directory)"},
        {{"--headless", "--scene", "scene_test", "--frames", "2", "--snapshot", dir.string()},
         1,
         "cannot write snapshot " + dir.string() + " (Is a directory)"},
    });
}

// A disk that fills up part-way through: the snapshot written before keeps its old contents (the log is
// written in place as the run goes), and no temporary file is left behind.
TEST_F(RefusalTest, WriteCutShortLeavesTheEarlierFileWhole) {
    std::string log = Write("run.log", "old log\n");
    std::string snapshot = Write("s.json", "old snapshot\n");
    std::string script = Write("in.txt", "1 mouse-down 1 1\n2 mouse-down 1 1\n");
    // The snapshot shows this note, which takes it past the size limit; the log stays under it.
    KeyValueStore::Open(dir / "data")->SetString("note", std::string(60000, 'n'));
    // The note is a new record, so the listing taken in SetUp no longer matches and has to be
    // taken again before the run.
    stored = Listing();
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    // The file size limit set below applies to a whole process and its hard part cannot normally
    // be raised again, so a child takes it on and the test process keeps writing freely.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], 2);
        // By default this signal kills the process when a write passes the limit. Ignored, the
        // write fails with "File too large" instead, which is the error the application has to
        // report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{50000, 50000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Leaves at once with Run's result as exit status. Returning from here would let the child
        // carry on as a second copy of the test and delete the directory the parent still needs.
        _exit(Run({"--headless", "--scene", "scene_test", "--frames", "20", "--input", script, "--log", log,
                   "--snapshot", snapshot}));
    }
    // The parent must give up its own write end, or read would never report the end of the pipe
    // and the loop below would hang.
    close(err[1]);
    std::string message;
    char chunk[256];
    // The pipe is drained before waitpid, so a child with a long message cannot block on a full
    // pipe while the parent waits for it to exit.
    for (ssize_t n; (n = read(err[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(message, "flickball: cannot write snapshot " + snapshot + " (File too large)\n");
    EXPECT_EQ(Read("s.json"), "old snapshot\n");
    EXPECT_NE(Read("run.log"), "old log\n");
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
    EXPECT_EQ(Listing(), stored);
}

}  // namespace
