/*
 * Checks the application from the outside: each test runs it headless through the fixture and
 * judges it by exit code, stderr, log and snapshot. Input scripts address the test scene by frame
 * number, so the lines Echo logs and the text it puts on the label can be predicted exactly. In
 * these cases 0 is a completed run, 2 a refused command line or input script, and 3 an --until
 * text that did not turn up within the frame limit.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ApplicationFixture.h"
#include "platform/store/KeyValueStore.h"

using namespace engine;
using ApplicationTest = ApplicationFixture;

TEST_F(ApplicationTest, SameHeadlessRunTwiceGivesIdenticalLogs) {
    std::string script = Write("in.txt", "3 mouse-down 100.5 200\n4 mouse-up 100 200\n5 key-down Space\n");
    for (const char* log : {"a.log", "b.log"}) {
        ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--frames", "10", "--input", script, "--log",
                       (dir / log).string()}),
                  0);
    }
    EXPECT_EQ(Read("a.log"), Read("b.log"));
    // A log line is the frame number, the level and the text, parted by tabs. The 3 is the frame
    // named in the script, and 100.5 must keep its fraction while 200 gains none.
    EXPECT_NE(Read("a.log").find("3\tlog\tdown at 100.5 200\n"), std::string::npos);
    EXPECT_NE(Read("a.log").find("5\twarning\tspace\n"), std::string::npos);
}

TEST_F(ApplicationTest, SnapshotDescribesObjectsAndGameSections) {
    ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--frames", "3", "--snapshot",
                   (dir / "s.json").string()}),
              0);
    auto s = nlohmann::json::parse(Read("s.json"));
    EXPECT_EQ(s["scene"], "scene_test");
    EXPECT_EQ(s["frame"], 3);
    // No --dt is given, so the default of 1/60 s applies and three frames make 0.05 s.
    EXPECT_NEAR(s["time"].get<double>(), 3.0 / 60.0, 1e-9);
    ASSERT_EQ(s["objects"].size(), 2u);
    const auto& label = s["objects"][1];
    EXPECT_EQ(label["path"], "Root/Label");
    // Frames are numbered from 0: the three that ran were 0, 1 and 2, so the label still shows 2
    // while the snapshot counts 3 finished frames.
    EXPECT_EQ(label["text"], "frame 2");
    EXPECT_EQ(label["local_position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(label["components"], nlohmann::json::array({"TextLabel", "Echo"}));
    EXPECT_TRUE(s["store"].is_object());
    EXPECT_EQ(s["run_state"]["test"], true);
}

TEST_F(ApplicationTest, ExitCodes) {
    // The first line is valid, so the error has to point at the second; script lines are counted
    // from 1.
    std::string bad = Write("bad.txt", "0 mouse-down 1 2\n1 wiggle\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string stderrText;
    } cases[] = {
        {{"--headless", "--scene", "scene_test", "--frames", "2"}, 0, ""},
        {{"--headless", "--scene", "scene_test", "--until", "down at", "--frames", "5"}, 3, ""},
        {{"--headless", "--scene", "scene_test", "--input", bad}, 2, "input:2: unknown verb 'wiggle'"},
        {{"--headless", "--scene", "nowhere"}, 2, "no scene named nowhere"},
        {{"--headless", "--frames", "1"}, 2, "the game names no first scene"},
        {{"--headless", "--bogus"}, 2, "--bogus"},
        {{"--headless", "--size", "12by3"}, 2, "--size"},
        {{"--headless", "--platform", "ios"}, 2, "--platform"},
        {{"--headless", "--multisampling", "sometimes"}, 2, "--multisampling"},
        {{"--headless", "--scene", "scene_test", "--multisampling", "off", "--frames", "1"}, 0, ""},
        {{"--headless", "--input", (dir / "missing.txt").string()}, 2, "cannot read input script"},
    };
    for (auto& c : cases) {
        ::testing::internal::CaptureStderr();
        int code = Run(c.args);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.args.back();
        EXPECT_NE(err.find(c.stderrText), std::string::npos) << err;
    }
}

TEST_F(ApplicationTest, UntilStopsAtTheEndOfTheFrameThatLoggedIt) {
    std::string script = Write("in.txt", "7 mouse-down 1 1\n");
    ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--input", script, "--until", "down at",
                   "--snapshot", (dir / "s.json").string()}),
              0);
    // Without --frames, the --until text is what ends this run. The click falls in frame 7, which
    // is still completed, so eight frames (0 to 7) are counted.
    EXPECT_EQ(nlohmann::json::parse(Read("s.json"))["frame"], 8);
}

TEST_F(ApplicationTest, SnapshotIsWrittenWhenStoredTextIsNotUtf8) {
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the following
    // parenthesis cannot finish. Each bad byte becomes one U+FFFD, and the parenthesis survives.
    KeyValueStore::Open(dir / "data")->SetString("bad\xff", "00:\xc3(12.34");
    ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--frames", "1", "--snapshot",
                   (dir / "s.json").string(), "--log", (dir / "run.log").string()}),
              0);
    auto store = nlohmann::json::parse(Read("s.json"))["store"];
    EXPECT_EQ(store["bad\uFFFD"], "00:\uFFFD(12.34");
    std::string log = Read("run.log");
    EXPECT_NE(
        log.find("warning\tsnapshot: the key at /store/bad\uFFFD is not valid UTF-8; its invalid bytes are "
                 "written as U+FFFD"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("warning\tsnapshot: the text at /store/bad\uFFFD is not valid UTF-8"),
              std::string::npos);
}
