/*
 * Runs the whole application in-process, headless, on a small test scene and checks what it leaves
 * behind: the log, the JSON snapshot, the exit code and stderr. Each test writes its input script
 * to its own directory, calls Run with command-line arguments and reads the output files back. The
 * Echo component turns input and frame counts into log lines and label text, so that the effect of
 * a script can be seen from outside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/TextLabel.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Logs what the pointer does and counts frames on a label, so runs can be compared.
class Echo : public Component {
    // Needs a TextLabel on the same object, since OnFrame writes to it unchecked; SetUpTestGame
    // adds the label first.
    ENGINE_COMPONENT(Echo)
  public:
    void OnFrame() override {
        World& w = gameObject().world();
        if (w.input().GetMouseButtonDown()) {
            glm::vec2 p = w.input().mousePosition();
            Log::Info("down at " + FormatGeneral(p.x) + " " + FormatGeneral(p.y));
        }
        if (w.input().GetKeyDown(Key::Space)) Log::Warning("space");
        GetComponent<TextLabel>()->text = "frame " + std::to_string(w.frameCount());
    }
};

// Passed to RunApplication in place of a real game's setup. It registers the scene that the tests
// name with --scene, and adds a snapshot section to show that a game can extend the file.
void SetUpTestGame(AppContext& context) {
    context.world.scenes().Register("scene_test", [](World& w) {
        auto& root = w.CreateObject("Root");
        auto& label = w.CreateObject("Label", &root);
        label.transform().setLocalPosition({1, 2, 3});
        label.AddComponent<TextLabel>();
        label.AddComponent<Echo>();
    });
    context.snapshotSections.push_back([](nlohmann::json& s) { s["run_state"] = {{"test", true}}; });
}

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time apart. Anything left
        // under that name is removed first, so no old log or store can affect the result.
        dir = fs::temp_directory_path() / ("flickball-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "flickball");
        args.push_back("--data-dir");
        args.push_back((dir / "data").string());
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, so all arguments must be in place before
        // this loop; a later insertion could move them.
        for (auto& a : args) argv.push_back(a.data());
        return RunApplication(static_cast<int>(argv.size()), argv.data(), SetUpTestGame);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

}  // namespace

// Guards determinism: the same script and frame count must give the same bytes. Both runs share
// one data directory, so what the first run stores must not change the log of the second either.
TEST_F(ApplicationTest, SameHeadlessRunTwiceGivesIdenticalLogs) {
    std::string script = Write("in.txt", "3 mouse-down 100.5 200\n4 mouse-up 100 200\n5 key-down Space\n");
    for (const char* log : {"a.log", "b.log"}) {
        ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--frames", "10", "--input", script, "--log",
                       (dir / log).string()}),
                  0);
    }
    EXPECT_EQ(Read("a.log"), Read("b.log"));
    // A log line is frame, level and message, split by tabs. The click scripted for frame 3 is
    // thus expected under 3, and the Space key of frame 5 as a warning under 5.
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
    // Headless time advances by a fixed 1/60 s per frame, not by the real clock, so three frames
    // make 0.05 s.
    EXPECT_NEAR(s["time"].get<double>(), 3.0 / 60.0, 1e-9);
    ASSERT_EQ(s["objects"].size(), 2u);
    const auto& label = s["objects"][1];
    EXPECT_EQ(label["path"], "Root/Label");
    // Frames count from 0: the third frame writes "frame 2", while the snapshot's own count, taken
    // afterwards, is 3.
    EXPECT_EQ(label["text"], "frame 2");
    EXPECT_EQ(label["local_position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(label["components"], nlohmann::json::array({"TextLabel", "Echo"}));
    EXPECT_TRUE(s["store"].is_object());
    EXPECT_EQ(s["run_state"]["test"], true);
}

// Code 0 is a normal end, 3 means that the --until text was not logged within the given frames,
// and 2 is a bad argument, scene or input script. The second line of bad.txt holds the unknown
// verb, hence "input:2".
TEST_F(ApplicationTest, ExitCodes) {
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
        {{"--headless", "--bogus"}, 2, "--bogus"},
        {{"--headless", "--size", "12by3"}, 2, "--size"},
        {{"--headless", "--platform", "ios"}, 2, "--platform"},
        {{"--headless", "--input", (dir / "missing.txt").string()}, 2, "cannot read input script"},
    };
    for (auto& c : cases) {
        ::testing::internal::CaptureStderr();
        int code = Run(c.args);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.args.back();
        // An empty expected text is found in any output, so the cases with "" check the exit code
        // alone.
        EXPECT_NE(err.find(c.stderrText), std::string::npos) << err;
    }
}

TEST_F(ApplicationTest, UntilStopsAtTheEndOfTheFrameThatLoggedIt) {
    std::string script = Write("in.txt", "7 mouse-down 1 1\n");
    ASSERT_EQ(Run({"--headless", "--scene", "scene_test", "--input", script, "--until", "down at",
                   "--snapshot", (dir / "s.json").string()}),
              0);
    // The click falls in frame 7, and that frame is completed before the run stops, so eight
    // frames, 0 to 7, have been counted. No --frames is given: the logged text alone ends this
    // run.
    EXPECT_EQ(nlohmann::json::parse(Read("s.json"))["frame"], 8);
}
