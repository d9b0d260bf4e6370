/*
 * Runs the ball's contact handling on a small course: where a run starts, how a checkpoint moves
 * the respawn point, and whether a goal contact counts or sends the ball back. Build makes the
 * scene, one frame runs the start-up, Open lifts the countdown gate and starts the stopwatch, and
 * DropOn then causes a real contact. Results are read from the ball's position, the listener's
 * fields, the labels, the log and the sounds. Checkpoint ids and the gate are static and the
 * records sit in a shared store, so tests that loop over cases must set or clear them for each
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CourseWorld.h"
#include "TotalCases.h"
#include "course/TouchListener.h"
#include "platform/physics/Physics.h"

using namespace engine;
using coursekit::PadPosition;

namespace {

const std::vector<std::string> kBestLabels = {"BestCountLabelMin", "BestCountLabelSec", "BestCountLabelMSec"};

// Checkpoints 0 to 6 in a row and the goal beside them. The goal's pad has no CheckPoint component, so that
// only the ball's own handling of a goal contact shows.
class CourseRunTest : public ::testing::Test {
  protected:
    // Loads the scene without running a frame, so a test can store records or set checkpoint ids
    // that the start-up is to read. It may be called again within a test; the pointers at the end
    // are then fetched anew from the new scene.
    void Build(const std::vector<std::string>& labels = kBestLabels) {
        c.Load("scene_01", [labels](World& w) {
            scenekit::AddKeptManagers(w);
            auto& system = w.CreateObject("GameSystem");
            system.AddComponent<Countdown>();
            system.AddComponent<GooglePlayGameService>();
            auto& canvas = Canvas::Create(w);
            for (const char* name : {"CountLabelMin", "CountLabelSec", "CountLabelMSec"})
                scenekit::AddLabel(w, canvas, name, "", {0, 0}, 20);
            for (const auto& name : labels) scenekit::AddLabel(w, canvas, name, "", {0, 0}, 20);
            // The odd x values, 5 here and 7 for the button panel, let the goal test see that the
            // slide changes y and leaves x alone.
            scenekit::AddLabel(w, canvas, "GoalDisplay", "GOAL!", {5, 900}, 20);
            w.CreateObject("GoalButtonPanel", &canvas).transform().setLocalPosition({7, -900, 0});
            auto& stage = w.CreateObject("stageObject");
            for (int n = 0; n <= 6; ++n) coursekit::AddCheckPoint(w, stage, n, PadPosition(n), false);
            coursekit::AddCheckPoint(w, stage, CheckPoint::NUMBER, PadPosition(CheckPoint::NUMBER), false);
            // The ball waits on a floor of its own, far from the pads, so that it touches none by
            // accident. This is also where it remains when the chosen start checkpoint does not
            // exist.
            coursekit::AddBall(w, stage, {30, 0.5f, 30});
            coursekit::AddFloor(w, stage, "Floor", {30, 0, 30}, {4, 0.5f, 4});
        });
        ball = &c.Object("Ball");
        listener = ball->GetComponent<TouchListener>();
        countdown = c.Object("GameSystem").GetComponent<Countdown>();
    }
    // Built, with the ball's start-up run.
    void Start() {
        Build();
        c.Frames(1);
    }
    // Until this is called, a contact with a checkpoint leaves the respawn point as it is.
    void Open() {
        GameScript::isStartCountDownFinish = true;
        countdown->ReStart();
    }
    void Record(int n, const std::string& time) {
        SaveScript::instance().SetCheckPoint(CheckPoint::GOAL_NAME + std::to_string(n), time);
    }
    // Covers checkpoints 1 to 25; the goal, number 26, has no record of its own here. Passing 0
    // leaves none out, because the loop starts at 1.
    void RecordAllBut(int missing) {
        for (int n = 1; n < CheckPoint::NUMBER; ++n) {
            if (n != missing) Record(n, "00:10.00");
        }
    }
    // Returns the child that carries the collider, since that is the object a contact reports. The
    // numbered name belongs to its parent.
    GameObject& Pad(int n) {
        return c.Object(CheckPoint::GOAL_NAME + std::to_string(n))
            .transform()
            .Find("CheckPoint")
            ->gameObject();
    }
    glm::vec3 Position() const { return ball->transform().position(); }
    std::vector<std::string> Failures() {
        std::vector<std::string> lines;
        for (const auto& text : c.t.log->Texts()) {
            if (text.rfind("【例外】:", 0) == 0) lines.push_back(text);
        }
        return lines;
    }

    CourseWorld c;
    GameObject* ball = nullptr;
    TouchListener* listener = nullptr;
    Countdown* countdown = nullptr;
};

// The start field is the checkpoint id chosen before loading, path the id expected after start-up.
// The labels show the best time of the segment ahead, so a start at 0 reads the record of
// checkpoint 1, and a start at 3 finds none for checkpoint 4.
struct StartCase {
    const char* name;
    int start;
    int path;
    glm::vec3 position;
    std::string logged;
    std::vector<std::string> labels;
};

}  // namespace

TEST_F(CourseRunTest, TheRunStartsAboveTheChosenCheckPointAndShowsTheNextBestTime) {
    const std::vector<StartCase> cases = {
        {"from the start",
         0,
         0,
         PadPosition(0) + glm::vec3(0, 0.5f, 0),
         "【初期】:[CheckPoint_0]",
         {"00", "12", "34"}},
        {"from checkpoint 3",
         3,
         3,
         PadPosition(3) + glm::vec3(0, 0.5f, 0),
         "【初期】:[CheckPoint_3]",
         {"--", "--", "--"}},
        {"from a checkpoint the scene lacks", 9, 0, {30, 0.5f, 30}, "【初期】:[]", {"00", "12", "34"}},
    };
    for (const auto& start : cases) {
        CheckPoint::START_CHECK_POINT_ID = start.start;
        // A value that no case expects, so the check below passes only if the start-up has written
        // the id.
        CheckPoint::PATH_CHECK_POINT_ID = 17;
        Build();
        Record(1, "00:12.34");
        // Clears the lines of the previous case, which could otherwise satisfy the check for the
        // logged start.
        c.TakeLog();
        c.Frames(1);
        EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, start.path) << start.name;
        EXPECT_EQ(Position(), start.position) << start.name;
        EXPECT_EQ(listener->startPosition, start.position) << start.name;
        EXPECT_TRUE(c.Logged(start.logged)) << start.name;
        EXPECT_EQ(c.Texts(kBestLabels), start.labels) << start.name;
        EXPECT_TRUE(Failures().empty()) << start.name;
    }
}

TEST_F(CourseRunTest, MissingBestTimeLabelsAreReportedAndTheOthersFilled) {
    Build({"BestCountLabelMin", "BestCountLabelMSec"});
    Record(1, "00:12.34");
    c.Frames(1);
    EXPECT_EQ(c.Text("BestCountLabelMin"), "00");
    // The labels are filled in order, and filling ends at the missing seconds label. The
    // hundredths label therefore keeps the empty text it was built with.
    EXPECT_EQ(c.Text("BestCountLabelMSec"), "");
    EXPECT_EQ(Failures(),
              (std::vector<std::string>{"【例外】:TouchListener.OnStart", "【例外】:TouchListener.OnStart"}));
}

TEST_F(CourseRunTest, TouchingACheckPointMovesTheRespawnPointWithoutMovingTheBall) {
    Start();
    Open();
    c.TakeLog();
    coursekit::DropOn(c, 2);
    const glm::vec3 pad = Pad(2).transform().position();
    EXPECT_EQ(listener->startPosition, pad + glm::vec3(0, 0.5f, 0));
    EXPECT_LT(Position().y, pad.y + 0.51f);
    auto log = c.TakeLog();
    // The whole log is compared, so a contact handled twice during the 15 frames of the drop would
    // fail here. With no times on record there is no total to send.
    EXPECT_EQ(log, (std::vector<std::string>{"→:[CheckPoint_2]CheckPoint]", ":::[1:0]",
                                             "SendLeaderboardTotalTime SendTime:【No Send】"}));
}

TEST_F(CourseRunTest, ContactsBeforeGoAndWithOrphansAreHandledAsSuch) {
    Start();
    coursekit::DropOn(c, 2);
    EXPECT_EQ(listener->startPosition, PadPosition(0) + glm::vec3(0, 0.5f, 0));
    Open();
    c.TakeLog();
    // A root object has no parent to take a checkpoint name from. The handler has to catch that
    // itself and log it once, not let it escape into the physics step.
    GameObject& orphan = c.world().CreateObject("Loose");
    listener->OnContactBegin(Collision{&orphan, 0, nullptr});
    EXPECT_EQ(c.TakeLog(), std::vector<std::string>{"【例外】:TouchListener.OnContactBegin"});
}

TEST_F(CourseRunTest, AGoalWithCheckPointsOneToTwentyFiveOnRecordCounts) {
    Start();
    RecordAllBut(0);
    Open();
    // Sixty frames add up to just under a second in the stopwatch's float; the short fall onto the
    // goal takes it past 1, hence the "01" expected below.
    c.Seconds(1.0);
    c.TakeLog();
    c.TakeSounds();
    coursekit::DropOn(c, CheckPoint::NUMBER);
    auto log = c.TakeLog();
    std::vector<std::string> goal(log.begin(), log.begin() + 2);
    EXPECT_EQ(goal, (std::vector<std::string>{"→:[CheckPoint_26]CheckPoint]", "【Goal】"}));
    // Entries 0 and 1 are the contact and the goal line, so checkpoint n is at index 1 + n, from 2
    // up to 26.
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(log[1 + n], "【Goal】A" + std::to_string(n));
    EXPECT_NE(std::find(log.begin(), log.end(), "【Goal】C"), log.end());
    EXPECT_EQ(c.TakeSounds(), std::vector<std::string>{"checkPoint"});
    EXPECT_FALSE(listener->isGoalFirst);
    // The stopwatch has stopped at the goal; the start position is not the goal's pad.
    const auto stopped = c.Shown("CountLabel");
    EXPECT_EQ(stopped[1], "01");
    EXPECT_EQ(listener->startPosition, PadPosition(0) + glm::vec3(0, 0.5f, 0));

    GameObject& display = c.Object("GoalDisplay");
    GameObject& buttons = c.Object("GoalButtonPanel");
    // The two slides end at different times: after 2.3 s the banner has arrived while the buttons
    // are still on their way, and 1.3 s later they are in place too.
    c.Seconds(2.3);
    EXPECT_EQ(display.transform().localPosition(), glm::vec3(5, 30, 0));
    EXPECT_NE(buttons.transform().localPosition().y, 0.0f);
    c.Seconds(1.3);
    EXPECT_EQ(buttons.transform().localPosition(), glm::vec3(7, 0, 0));
    EXPECT_EQ(c.Shown("CountLabel"), stopped);

    // A second contact with the goal while the goal shows does nothing more.
    c.TakeLog();
    listener->OnContactBegin(Collision{&Pad(CheckPoint::NUMBER), 0, nullptr});
    EXPECT_EQ(c.TakeLog(), (std::vector<std::string>{"→:[CheckPoint_26]CheckPoint]", "【Goal】"}));
    // Sounds are noted at the end of each frame, so the direct call above needs frames before the
    // empty list means anything.
    c.Frames(2);
    EXPECT_TRUE(c.TakeSounds().empty());
}

TEST_F(CourseRunTest, AGoalWithCheckPointSevenMissingReturnsTheBallAboveCheckPointSix) {
    Start();
    RecordAllBut(7);
    // Writes the time straight to the store, without going through SaveScript. The goal still
    // takes checkpoint 7 as missing, but the best-time labels can read its time.
    c.store->SetString("CheckPointTime_7", "00:07.77");
    Open();
    // Differs from the expected 6, so the return itself must have set the id.
    CheckPoint::PATH_CHECK_POINT_ID = 2;
    c.TakeLog();
    c.TakeSounds();
    GameObject& display = c.Object("GoalDisplay");
    const glm::vec3 shown = display.transform().localPosition();
    coursekit::DropOn(c, CheckPoint::NUMBER);
    // A return from the goal puts the ball 2 units above the pad, not the 0.5 used for a touched
    // checkpoint. Only x and z of the ball are compared, since it is already falling again when
    // the drop's frames end.
    const glm::vec3 above = Pad(6).transform().position() + glm::vec3(0, 2, 0);
    EXPECT_EQ(listener->startPosition, above);
    EXPECT_NEAR(Position().x, above.x, 1e-4);
    EXPECT_NEAR(Position().z, above.z, 1e-4);
    EXPECT_TRUE(c.Logged("[GOAL:RETURN]:CheckPoint_6"));
    EXPECT_EQ(c.TakeSounds(), std::vector<std::string>{"return"});
    EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 6);
    EXPECT_TRUE(listener->isGoalFirst);
    // The labels show the segment ahead of checkpoint 6, whose time is there although its flag is not.
    EXPECT_EQ(c.Texts(kBestLabels), (std::vector<std::string>{"00", "07", "77"}));
    // Longer than the banner needs to slide in when a goal counts, so an unwanted slide would
    // show.
    c.Seconds(3.0);
    EXPECT_EQ(display.transform().localPosition(), shown);
}

TEST_F(CourseRunTest, AGoalWithNothingOnRecordSendsTheBallBackToItsRespawnPoint) {
    Start();
    Open();
    coursekit::DropOn(c, CheckPoint::NUMBER);
    // With checkpoint 1 as the first one missing, the ball goes to the listener's respawn point
    // and not to the pad before the gap. The goal is not used up: isGoalFirst stays true for a
    // later try.
    EXPECT_TRUE(c.Logged("【Goal】B1"));
    EXPECT_NEAR(Position().z, PadPosition(0).z, 0.01f);
    EXPECT_TRUE(listener->isGoalFirst);
}

TEST_F(CourseRunTest, TheTotalIsPostedInFullOnlyWhenEverySegmentHasATime) {
    Start();
    for (const TotalCase& total : TotalCases()) {
        c.store->DeleteAll();
        StoreTotalCase(*c.store, total);
        c.TakeLog();
        listener->SendLeaderboardTotalTime();
        // A negative total in the table marks a case where a segment lacks its time and nothing
        // may be sent.
        const std::string sent =
            total.milliseconds < 0 ? "【No Send】" : "【" + std::to_string(total.milliseconds) + "】";
        EXPECT_EQ(c.TakeLog().back(), "SendLeaderboardTotalTime SendTime:" + sent) << total.name;
    }
}

// The ball comes rolling and spinning onto the goal; whatever the goal decides, it stops there.
TEST_F(CourseRunTest, TheGoalAndEveryReturnStopTheBall) {
    struct Case {
        const char* name;
        int missing;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"the goal counts", 0, "【Goal】C"},
        {"back to checkpoint 6", 7, "[GOAL:RETURN]:CheckPoint_6"},
        {"back to the respawn point", 1, "【Goal】B1"},
    };
    for (const auto& stop : cases) {
        // Records and static run state would carry over from the previous case; they are cleared
        // before Start loads the scene again.
        c.store->DeleteAll();
        ResetRunState();
        Start();
        RecordAllBut(stop.missing);
        Open();
        c.TakeLog();
        RigidBody& body = *ball->GetComponent<RigidBody>();
        // DropOn is no use here: it sets the velocity to zero and runs 15 frames in one go.
        ball->transform().setPosition(PadPosition(CheckPoint::NUMBER) + glm::vec3(0, 0.55f, 0));
        body.setVelocity({0.5f, 0, 0});
        body.setAngularVelocity({0, 0, -20});
        // Goes one physics step at a time and ends at the contact. Further steps would let gravity
        // act on a ball returned to the air, and the exact zeros below would no longer hold.
        for (int i = 0; i < 20 && !c.Logged("【Goal】"); ++i) c.Steps(1);
        ASSERT_TRUE(c.Logged(stop.logged)) << stop.name;
        EXPECT_EQ(body.velocity(), glm::vec3(0)) << stop.name;
        EXPECT_EQ(body.angularVelocity(), glm::vec3(0)) << stop.name;
    }
}

TEST_F(CourseRunTest, AfterAGoalThatCountsTheBallStaysOnTheGoal) {
    Start();
    RecordAllBut(0);
    Open();
    // DropOn clears only the linear velocity, so this spin lasts until the landing. At a radius of
    // 0.5 it is a surface speed of 10 units per second, enough to carry the ball off the 4-unit
    // pad if the goal did not stop it.
    ball->GetComponent<RigidBody>()->setAngularVelocity({0, 0, -20});
    coursekit::DropOn(c, CheckPoint::NUMBER);
    ASSERT_TRUE(c.Logged("【Goal】C"));
    c.Seconds(5.0);
    const glm::vec3 goal = PadPosition(CheckPoint::NUMBER);
    EXPECT_NEAR(Position().x, goal.x, 0.05f);
    EXPECT_NEAR(Position().z, goal.z, 0.05f);
    EXPECT_NEAR(Position().y, goal.y + 0.5f, 0.05f);
}
