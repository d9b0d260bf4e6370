#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CourseWorld.h"
#include "common/SegmentTime.h"
#include "course/TouchListener.h"

using namespace engine;
using coursekit::DropOn;

namespace {

// Every checkpoint of a course, 0 to the goal, each pad with its CheckPoint, and the ball on checkpoint 0.
void Build(CourseWorld& c) {
    c.Load("scene_01", [](World& w) {
        coursekit::AddCourseScreen(w);
        auto& stage = w.CreateObject("stageObject");
        coursekit::AddBall(w, stage, {0, 0.5f, 0});
        for (int n = 0; n <= CheckPoint::NUMBER; ++n)
            coursekit::AddCheckPoint(w, stage, n, coursekit::PadPosition(n));
    });
    c.Frames(2);
    GameScript::isStartCountDownFinish = true;
    c.Object("GameSystem").GetComponent<Countdown>()->ReStart();
}
// Rolls from checkpoint `from` onto every later one in order, a little longer on each.
void RunFrom(CourseWorld& c, int from) {
    for (int n = from + 1; n <= CheckPoint::NUMBER; ++n) {
        c.Seconds(0.1 * (n % 4));
        DropOn(c, n);
    }
}

class GoalDisplayTest : public ::testing::Test {
  protected:
    void Build() { ::Build(c); }
    // A record as an earlier run left it.
    void Record(int n, const std::string& time) {
        c.store->SetString("CheckPoint_" + std::to_string(n), "true");
        c.store->SetString("CheckPointTime_" + std::to_string(n), time);
    }
    void RunFrom(int from) { ::RunFrom(c, from); }
    // The sum of the segment times this run's passes logged.
    SegmentTime Passed() {
        SegmentTime total;
        for (const auto& text : c.t.log->Texts()) {
            size_t at = text.find("TIME[");
            if (text.rfind("名称[", 0) == 0 && at != std::string::npos)
                total += *SegmentTime::Parse(text.substr(at + 5, text.size() - at - 6));
        }
        return total;
    }
    std::vector<std::string> Goal() { return {c.Text("GoalTotal"), c.Text("GoalNewBest")}; }

    CourseWorld c;
};

}  // namespace

TEST_F(GoalDisplayTest, AWholeRunShowsItsTotalAndWhetherItBeatsTheRecordsTotal) {
    struct Case {
        const char* name;
        // The best time stored for every checkpoint before the run, or none.
        const char* before;
        bool newBest;
    };
    const std::vector<Case> cases = {
        {"first whole run", nullptr, true},
        {"slower than the records' total", "00:00.01", false},
        {"faster than the records' total", "00:30.00", true},
    };
    for (const auto& run : cases) {
        c.store->DeleteAll();
        ResetRunState();
        if (run.before) {
            for (int n = 1; n <= CheckPoint::NUMBER; ++n) Record(n, run.before);
        }
        Build();
        c.TakeLog();
        RunFrom(0);
        ASSERT_TRUE(c.Logged("【Goal】C")) << run.name;
        EXPECT_EQ(Goal(), (std::vector<std::string>{"TOTAL " + Passed().ToString(),
                                                    run.newBest ? "new best total!" : ""}))
            << run.name;
    }
}

// The same run again, in a fresh world, on the records the first one left: equal is no new best.
TEST_F(GoalDisplayTest, ARunThatOnlyEqualsTheRecordsTotalIsNoNewBest) {
    Build();
    RunFrom(0);
    ASSERT_EQ(c.Text("GoalNewBest"), "new best total!");
    const std::string total = c.Text("GoalTotal");
    std::vector<std::string> times;
    for (int n = 1; n <= CheckPoint::NUMBER; ++n)
        times.push_back(c.store->GetString("CheckPointTime_" + std::to_string(n), ""));

    CourseWorld again;
    for (int n = 1; n <= CheckPoint::NUMBER; ++n) {
        again.store->SetString("CheckPoint_" + std::to_string(n), "true");
        again.store->SetString("CheckPointTime_" + std::to_string(n), times[static_cast<size_t>(n - 1)]);
    }
    ::Build(again);
    ::RunFrom(again, 0);
    ASSERT_TRUE(again.Logged("【Goal】C"));
    EXPECT_EQ((std::vector<std::string>{again.Text("GoalTotal"), again.Text("GoalNewBest")}),
              (std::vector<std::string>{total, ""}));
}

// A run from checkpoint 7 timed only part of the course: it has no total of its own.
TEST_F(GoalDisplayTest, ARunFromALaterCheckPointHasNoTotal) {
    for (int n = 1; n <= 7; ++n) Record(n, "00:05.00");
    CheckPoint::START_CHECK_POINT_ID = 7;
    Build();
    RunFrom(7);
    ASSERT_TRUE(c.Logged("【Goal】C"));
    EXPECT_EQ(Goal(), (std::vector<std::string>{"TOTAL --:--.--", ""}));
}

// The stopwatch stops at the goal; landing on the goal's pad again must not wipe the final time.
TEST_F(GoalDisplayTest, ABounceOnTheGoalKeepsTheFinalTimeShown) {
    for (int n = 1; n < CheckPoint::NUMBER; ++n) Record(n, "00:10.00");
    Build();
    CheckPoint::PATH_CHECK_POINT_ID = CheckPoint::NUMBER - 1;
    c.Seconds(1.5);
    DropOn(c, CheckPoint::NUMBER);
    ASSERT_TRUE(c.Logged("【Goal】C"));
    const std::vector<std::string> final = c.Shown("CountLabel");
    EXPECT_EQ(final[1], "01");
    for (int bounce = 0; bounce < 3; ++bounce) {
        c.Object("Ball").transform().setPosition(coursekit::PadPosition(CheckPoint::NUMBER) +
                                                 glm::vec3(0, 1.5f, 0));
        c.Seconds(1.0);
    }
    EXPECT_TRUE(c.Logged("通過チェックポイントID=>[26] チェックポイントID[26]"));
    EXPECT_EQ(c.Shown("CountLabel"), final);
}
