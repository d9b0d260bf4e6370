#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the game binary headless on the course with an input script, in a data directory of its own, and
// reads back the snapshot.
class CourseSceneRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flickball-course-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const fs::path& script, int frames, const std::string& options = "") {
        const std::string command = std::string("'") + FLICKBALL_BINARY + "' --headless " + options +
                                    " --scene scene_01 --frames " + std::to_string(frames) + " --data-dir '" +
                                    (dir / "data").string() + "' --input '" + script.string() +
                                    "' --snapshot '" + (dir / "s.json").string() + "' --log '" +
                                    (dir / "log.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        std::ifstream in(dir / "s.json");
        if (in) snapshot = nlohmann::json::parse(in);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const nlohmann::json& Object(const std::string& name) {
        for (const auto& object : snapshot.at("objects")) {
            if (object.at("name") == name) return object;
        }
        throw std::runtime_error("no object " + name + " in the snapshot");
    }
    std::string Log() {
        std::ifstream in(dir / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    nlohmann::json snapshot;
};

}  // namespace

TEST_F(CourseSceneRun, AnUpwardFlickAfterGoRollsTheBallAwayFromTheCamera) {
    // The course opens some 100 preparation frames plus the 240 of the countdown after the start.
    const fs::path script = dir / "flick.txt";
    std::ofstream(script) << "450 mouse-down 240 300\n451 mouse-move 240 330\n452 mouse-move 240 360\n"
                             "453 mouse-move 240 390\n454 mouse-up 240 420\n";
    ASSERT_EQ(Run(script, 560), 0) << Log();
    EXPECT_EQ(snapshot.at("scene"), "scene_01");
    EXPECT_EQ(snapshot.at("run_state").at("isStartCountDownFinish"), true);
    const auto& ball = Object("Ball").at("position");
    EXPECT_LT(ball[2].get<double>(), -0.3);
    EXPECT_NEAR(ball[0].get<double>(), 0.0, 0.01);
    EXPECT_NE(Log().find("★★★OnFlickComplete [Up]"), std::string::npos);
    EXPECT_EQ(Log().find("\terror\t"), std::string::npos);

    // The stopwatch has run since "GO"; nothing is on record yet; the banners and counts are blank.
    EXPECT_EQ(Object("CountLabelMin").at("text"), "00");
    EXPECT_EQ(Object("CountLabelSec").at("text").get<std::string>().size(), 2u);
    EXPECT_NE(Object("CountLabelMSec").at("text"), "00");
    for (const char* best : {"BestCountLabelMin", "BestCountLabelSec", "BestCountLabelMSec"})
        EXPECT_EQ(Object(best).at("text"), "--") << best;
    for (const char* blank : {"Display", "Display2", "progressLabel"})
        EXPECT_EQ(Object(blank).at("text"), "") << blank;
    EXPECT_EQ(Object("startCntLabel").at("active"), false);
    EXPECT_EQ(Object("TitleButton").at("path"), "Canvas/GoalButtonPanel/TitleButton");
}

TEST_F(CourseSceneRun, ScriptedKeysFlicksAndJumpsPassTheFirstNineCheckPoints) {
    ASSERT_EQ(Run(fs::path(FLICKBALL_SOURCE_DIR) / "tests/game/course/first_nine_checkpoints.txt", 4300), 0)
        << Log();
    EXPECT_GE(snapshot.at("run_state").at("PATH_CHECK_POINT_ID").get<int>(), 9);
    const auto& store = snapshot.at("store");
    for (int n = 1; n <= 9; ++n) EXPECT_TRUE(store.contains("CheckPointTime_" + std::to_string(n))) << n;
    EXPECT_EQ(Log().find("\terror\t"), std::string::npos);
}

TEST_F(CourseSceneRun, EscapePausesTheCourseUntilContinueRetryOrTitle) {
    // A flick sets the ball rolling, then Escape pauses; each run answers the menu (or not) at frame 600.
    const std::string rolling =
        "450 mouse-down 240 300\n451 mouse-move 240 330\n452 mouse-move 240 360\n453 mouse-move 240 390\n"
        "454 mouse-up 240 420\n470 key-down Escape\n471 key-up Escape\n";
    auto run = [&](const std::string& answer, int frames) {
        const fs::path script = dir / "pause.txt";
        std::ofstream(script) << rolling << answer;
        EXPECT_EQ(Run(script, frames), 0) << Log();
    };
    auto ball = [&] { return Object("Ball").at("position"); };
    auto stopwatch = [&] {
        return Object("CountLabelSec").at("text").get<std::string>() + "." +
               Object("CountLabelMSec").at("text").get<std::string>();
    };

    run("", 520);
    const auto pausedAt = ball();
    const std::string pausedTime = stopwatch();
    EXPECT_EQ(Object("PausePanel").at("active"), true);
    EXPECT_EQ(Object("PauseButton").at("active"), false);
    EXPECT_NE(Log().find("\tpause"), std::string::npos);

    run("", 640);
    EXPECT_EQ(ball(), pausedAt) << "nothing moves while paused";
    EXPECT_EQ(stopwatch(), pausedTime);

    run("600 click ContinueButton\n", 640);
    EXPECT_LT(ball()[2].get<double>(), pausedAt[2].get<double>() - 0.01) << "the ball rolls on";
    EXPECT_EQ(Object("PausePanel").at("active"), false);

    // The first retry of a run is a retry too: the sound, and the segment timed from zero.
    run("600 click RetryButton\n", 640);
    EXPECT_NEAR(ball()[2].get<double>(), 0.0, 0.2) << "back on the start pad";
    EXPECT_NE(Log().find("continue"), std::string::npos);
    EXPECT_LT(stopwatch(), "00.70");
    EXPECT_LT(stopwatch(), pausedTime);
    const auto& effects = snapshot.at("audio").at("se");
    EXPECT_TRUE(
        std::any_of(effects.begin(), effects.end(), [](const auto& e) { return e.at("clip") == "retry"; }));

    // Title leaves with the course still stopped under the fade, and the title's music plays.
    run("600 click PauseTitleButton\n", 700);
    EXPECT_EQ(snapshot.at("scene"), "scene_01");
    EXPECT_GT(snapshot.at("fade").at("alpha").get<double>(), 0.3);
    EXPECT_EQ(ball(), pausedAt);
    EXPECT_EQ(stopwatch(), pausedTime);
    run("600 click PauseTitleButton\n", 800);
    EXPECT_EQ(snapshot.at("scene"), "scene_title");
    EXPECT_EQ(snapshot.at("audio").at("bgm").at("playing"), true);
    EXPECT_EQ(snapshot.at("audio").at("bgm").at("clip"), "bgm");
}

// On a phone a tap on the pause button is the button's: it is no touch of the ball's, so it opens no double
// tap window that a tap soon after continuing would close with a jump.
TEST_F(CourseSceneRun, ATapOnThePauseButtonNeverReachesTheBall) {
    const fs::path script = dir / "tap.txt";
    std::ofstream(script) << "450 touch-begin 0 240 58\n452 touch-end 0 240 58\n"
                             "470 click ContinueButton\n"
                             "471 touch-begin 0 240 300\n473 touch-end 0 240 300\n";
    ASSERT_EQ(Run(script, 500, "--platform android"), 0) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("\tpause"), std::string::npos);
    EXPECT_EQ(log.find("OnTouchStart X=240 Y=58"), std::string::npos);
    EXPECT_NE(log.find("OnTouchStart X=240 Y=300"), std::string::npos);
    EXPECT_EQ(log.find("double tap"), std::string::npos);
}
