/*
 * Drops a ball on checkpoint pads and checks what a contact does to saved times, the stopwatch and
 * best-time labels, the banners, sounds and interstitials. Build loads the pads, Open puts the
 * game into play, and DropOn makes the contact. Whether a pass is in order depends on the shared
 * PATH_CHECK_POINT_ID, the last checkpoint counted, while an ad depends on the checkpoint number
 * in SaveScript. Some tests set one of these directly to begin in the middle of a course.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CourseWorld.h"
#include "course/TouchListener.h"
#include "online/AdMobManager_Interstitial.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/AdClient.h"

using namespace engine;
using coursekit::DropOn;

namespace {

// Checkpoints 0 to 6 and the goal, each pad with its CheckPoint, the ball on checkpoint 0, and the banners.
class CheckPointTest : public ::testing::Test {
  protected:
    // Pads 7 up to the goal are left out, so a test that needs the goal in order sets the last
    // passed number by hand.
    void Build(bool withAds = false) {
        c.Load("scene_01", [withAds](World& w) {
            coursekit::AddCourseScreen(w);
            if (withAds) {
                w.CreateObject("ManagerAdMob_Interstitial").AddComponent<AdMobManager_Interstitial>().isTEST =
                    true;
            }
            auto& stage = w.CreateObject("stageObject");
            coursekit::AddBall(w, stage, {0, 0.5f, 0});
            for (int n = 0; n <= 6; ++n) coursekit::AddCheckPoint(w, stage, n, coursekit::PadPosition(n));
            coursekit::AddCheckPoint(w, stage, CheckPoint::NUMBER,
                                     coursekit::PadPosition(CheckPoint::NUMBER));
        });
        countdown = c.Object("GameSystem").GetComponent<Countdown>();
        c.Frames(2);
    }
    void Open() {
        GameScript::isStartCountDownFinish = true;
        countdown->ReStart();
    }
    SaveScript& Save() { return SaveScript::instance(); }
    void Record(int n, const std::string& time) {
        Save().SetCheckPoint(CheckPoint::GOAL_NAME + std::to_string(n), time);
    }
    // The checkpoints' lines of the log since the last call, without the ball's and the services'.
    std::vector<std::string> CheckPointLog() {
        std::vector<std::string> lines;
        for (const auto& text : c.TakeLog()) {
            for (const char* prefix : {"通過", "名称", "AdMob", "【例外】", "[チェックポイント"}) {
                if (text.rfind(prefix, 0) == 0) lines.push_back(text);
            }
        }
        return lines;
    }
    int LeaderboardPosts() {
        // Counts the posts in the log at this moment, so a test takes the count before the action
        // and compares.
        auto texts = c.t.log->Texts();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), [](const std::string& text) {
            return text.rfind("GooglePlayGamesSetLeaderboard ", 0) == 0;
        }));
    }
    glm::vec3 Where(const std::string& name) { return c.Object(name).transform().position(); }

    CourseWorld c;
    Countdown* countdown = nullptr;
};

}  // namespace

TEST_F(CheckPointTest, APassInOrderRecordsTheSegmentAndShowsTheBanners) {
    Build();
    const glm::vec3 displayStart = Where("Display");
    const glm::vec3 display2Start = Where("Display2");
    // The best time of segment 2 is what the labels must show once checkpoint 1 is passed: 00, 20
    // and 00.
    Record(2, "00:20.00");
    Open();
    c.Seconds(1.5);
    c.TakeLog();
    c.TakeSounds();
    DropOn(c, 1);
    // Read back rather than fixed, because the hundredths depend on the frame of the contact; the
    // minutes and seconds are pinned further down.
    const std::string time = Save().GetCheckPointTime(1);
    EXPECT_EQ(CheckPointLog(), (std::vector<std::string>{"通過チェックポイントID=>[0] チェックポイントID[1]",
                                                         "名称[CheckPoint_1] TIME[" + time + "]",
                                                         "[チェックポイントタイム登録]"}));
    EXPECT_EQ(time.substr(0, 6), "00:01.");
    EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 1);
    EXPECT_EQ(c.TakeSounds(), std::vector<std::string>{"checkPoint"});
    EXPECT_EQ(c.Shown("CountLabel")[1], "00");
    EXPECT_EQ(c.Shown("BestCountLabel"), (std::vector<std::string>{"00", "20", "00"}));
    EXPECT_EQ(c.Text("Display"), "CheckPoint 1");
    EXPECT_EQ(c.Text("Display2"), "new record!");

    // The banners have come to their display height after 2.5 s; by 3 s they are back at their
    // start with their texts emptied.
    c.Seconds(2.5);
    EXPECT_NEAR(Where("Display").y, 0.8f, 0.01f);
    EXPECT_NEAR(Where("Display2").y, 0.5f, 0.01f);
    c.Seconds(0.5);
    EXPECT_EQ(Where("Display"), displayStart);
    EXPECT_EQ(Where("Display2"), display2Start);
    EXPECT_EQ(c.Text("Display"), "");
    EXPECT_EQ(c.Text("Display2"), "");
}

TEST_F(CheckPointTest, APassThatIsNoNewBestIsPostedWithoutTheRecordBanner) {
    Build();
    // A best of one hundredth cannot be beaten after half a second of play, so the pass has to
    // leave it in place.
    Record(1, "00:00.01");
    Open();
    c.Seconds(0.5);
    const int posts = LeaderboardPosts();
    DropOn(c, 1);
    EXPECT_EQ(Save().GetCheckPointTime(1), "00:00.01");
    EXPECT_EQ(LeaderboardPosts(), posts + 1);
    EXPECT_EQ(c.Text("Display"), "CheckPoint 1");
    EXPECT_EQ(c.Text("Display2"), "");
}

TEST_F(CheckPointTest, ATouchOutOfOrderCountsTheCheckPointWithoutATime) {
    Build();
    Open();
    DropOn(c, 1);
    c.Seconds(1.0);
    c.TakeLog();
    c.TakeSounds();
    // Skips checkpoint 2: the passed number moves on to 3 and the stopwatch restarts, but there is
    // no time, sound or record line.
    DropOn(c, 3);
    EXPECT_EQ(CheckPointLog(), std::vector<std::string>{"通過チェックポイントID=>[1] チェックポイントID[3]"});
    EXPECT_TRUE(Save().IsCheckPoint(3));
    EXPECT_EQ(Save().GetCheckPointTime(3), SaveScript::DEFAULT_TIME);
    EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 3);
    EXPECT_EQ(c.Shown("CountLabel")[1], "00");
    EXPECT_TRUE(c.TakeSounds().empty());

    // Order is judged from the last counted checkpoint, so 4 after 3 is in order again and gets a
    // time.
    DropOn(c, 4);
    EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 4);
    EXPECT_NE(Save().GetCheckPointTime(4), SaveScript::DEFAULT_TIME);
}

TEST_F(CheckPointTest, EveryNewContactWithTheCurrentCheckPointRestartsTheSegment) {
    Build();
    Open();
    // 5 after 0 is out of order but still moves the passed number, which makes 6 the next in
    // order.
    DropOn(c, 5);
    DropOn(c, 6);
    ASSERT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 6);
    c.Seconds(1.2);
    EXPECT_EQ(c.Shown("CountLabel")[1], "01");
    // The ball bounces on the checkpoint it has just passed.
    DropOn(c, 6);
    EXPECT_EQ(c.Shown("CountLabel")[1], "00");
    EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 6);
}

TEST_F(CheckPointTest, TheGoalInOrderShowsGoalAndLeavesTheStopwatchAndLabels) {
    Build();
    Open();
    // Makes the goal, number 26, the next in order without passing the pads between.
    CheckPoint::PATH_CHECK_POINT_ID = CheckPoint::NUMBER - 1;
    c.Seconds(1.2);
    // A marker text in the best-time labels, so that a write to them would show.
    for (const char* part : {"Min", "Sec", "MSec"})
        c.Object(std::string("BestCountLabel") + part).GetComponent<TextLabel>()->text = "x";
    // Only up to the contact: the ball's own goal handling sends it back to the start, where it lands again.
    GameObject& ball = c.Object("Ball");
    ball.transform().setPosition(coursekit::PadPosition(CheckPoint::NUMBER) + glm::vec3(0, 0.55f, 0));
    ASSERT_TRUE(
        c.FramesUntil([&] { return c.Logged("通過チェックポイントID=>[25] チェックポイントID[26]"); }, 10));
    EXPECT_EQ(c.Text("Display"), "GOAL");
    EXPECT_EQ(c.Shown("CountLabel")[1], "01");
    EXPECT_EQ(c.Shown("BestCountLabel"), (std::vector<std::string>{"x", "x", "x"}));
    EXPECT_NE(Save().GetCheckPointTime(CheckPoint::NUMBER), SaveScript::DEFAULT_TIME);
}

TEST_F(CheckPointTest, OnlyTheBallCountsAndOnlyOncePlayHasOpened) {
    Build();
    DropOn(c, 1);
    EXPECT_TRUE(CheckPointLog().empty());
    Open();
    GameObject& other = c.world().CreateObject("Other");
    // Starts just above the pad; the 15 frames below, 0.25 s, are time enough to land.
    other.transform().setPosition(coursekit::PadPosition(2) + glm::vec3(0, 0.55f, 0));
    other.AddComponent<SphereCollider>();
    other.AddComponent<RigidBody>();
    c.Frames(15);
    EXPECT_TRUE(CheckPointLog().empty());
    EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 0);
}

TEST_F(CheckPointTest, AChangeOfCheckPointRequestsAnInterstitialFirst) {
    Build(true);
    // Every checkpoint wrote its number at start-up.
    const int started = Save().GetCurrentCheckPoint();
    // Which checkpoint wrote last is left open, so the test accepts the whole range and sets the
    // number itself below.
    EXPECT_TRUE(started >= 0 && started <= CheckPoint::NUMBER);
    Open();
    // Differs from the 2 touched next, which is what brings the ad; the second drop finds 2
    // already saved and asks for none.
    Save().SetCurrentCheckPoint(1);
    c.TakeLog();
    DropOn(c, 2);
    EXPECT_EQ(CheckPointLog(), (std::vector<std::string>{
                                   "AdMob:テスト", "通過チェックポイントID=>[0] チェックポイントID[2]"}));
    EXPECT_EQ(Save().GetCurrentCheckPoint(), 2);
    // The shown interstitial holds the game until it is closed.
    c.Frames(1, [](engine::Input& in) { in.AddAction({engine::UiAction::Kind::AdClose, ""}); });
    DropOn(c, 2);
    EXPECT_EQ(CheckPointLog(), std::vector<std::string>{"通過チェックポイントID=>[2] チェックポイントID[2]"});
}

TEST_F(CheckPointTest, ACoveringInterstitialStopsTheStopwatchAndTheBallUntilItCloses) {
    Build(true);
    Open();
    Save().SetCurrentCheckPoint(1);
    DropOn(c, 2);
    ASSERT_NE(c.world().FindService<AdClient>()->ShownInterstitial(), nullptr);
    // Set the ball rolling under the ad: it must stay where it is.
    c.Object("Ball").GetComponent<RigidBody>()->setVelocity({0, 0, -3});
    // One frame passes before the readings, so that they are compared with later frames under the
    // ad alone.
    c.Frames(1);
    const auto stopwatch = c.Shown("CountLabel");
    const glm::vec3 ball = Where("Ball");
    const double time = c.world().time();

    // Two seconds under the ad. The ball has a velocity of 3 along minus z and would have moved
    // visibly if physics ran.
    c.Frames(120);

    EXPECT_EQ(c.Shown("CountLabel"), stopwatch);
    EXPECT_EQ(Where("Ball"), ball);
    EXPECT_EQ(c.world().time(), time);
    c.Frames(1, [](Input& in) { in.AddAction({UiAction::Kind::AdClose, ""}); });
    EXPECT_EQ(Where("Ball"), ball) << "the closing frame is still covered";
    c.Frames(1);
    // Moving toward minus z shows that the velocity set under the ad was kept.
    EXPECT_LT(Where("Ball").z, ball.z) << "the frame after, play goes on";
    EXPECT_NE(c.Shown("CountLabel"), stopwatch);
}
