/*
 * Drives the select screen from its load through the preparation of the model to the choice of a
 * start position. Preparation spreads over many frames and ends with a log line, which most tests
 * wait for before they press anything. Prev and Next then change the static start id, and with it
 * the name, the time, the ball, the camera and which of two panels slides in. The last test runs
 * the preparing component alone on a small tree of objects, without the screen.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "ScreensFixture.h"
#include "course/GetAllChildren.h"
#include "platform/physics/MeshCollider.h"
#include "screens/AssignScriptSelect.h"

namespace {

// Design pixels to the canvas's world units.
constexpr float kPixel = 1.0f / 400.0f;

class SelectTest : public ScreensTest {
  protected:
    void Reached(int checkpoint, const std::string& time = "") {
        store->SetString("CheckPoint_" + std::to_string(checkpoint), "true");
        if (!time.empty()) store->SetString("CheckPointTime_" + std::to_string(checkpoint), time);
    }
    // World height, unlike a panel's design pixels; a panel parked 800 pixels below the centre is
    // therefore at -800 / 400 = -2.
    float Height(const std::string& object) { return Object(object).transform().position().y; }
    std::string Time() {
        return Text("CountLabelMin") + ":" + Text("CountLabelSec") + "." + Text("CountLabelMSec");
    }
    // The panels take 0.1 s to slide, six frames at 60 a second, so ten frames leave them at rest
    // before anything is checked.
    void Press(const std::string& button) {
        Click(button);
        Frames(10);
    }
};

TEST_F(SelectTest, PreparesTheModelObjectByObjectWithItsProgress) {
    world().LoadSceneNow("scene_select");
    // Taken before the first frame, while the tree is as the scene built it, so the progress text
    // can be compared with a fixed total.
    const int total = static_cast<int>(GetAllChildren::GetAll(Object("Stage")).size());
    ASSERT_GT(total, 50);
    Frames(1);
    const std::string count = "/" + std::to_string(total);
    EXPECT_EQ(Text("progressLabel"), "LOADING…　01" + count);
    auto texts = t.log->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
              (std::vector<std::string>{"START", ":Ball", "END"}));
    Frames(1);
    EXPECT_EQ(Text("progressLabel"), "LOADING…　02" + count);
    // One object is done per frame and two are done by now. The remaining total - 2 take a frame
    // each, and the end is logged one frame after the last.
    EXPECT_EQ(RunUntil([&] { return t.log->Contains(":処理終了:"); }), total - 1);
    EXPECT_EQ(Text("progressLabel"), "");
    EXPECT_EQ(Object("Ball").layer(), 8);
    EXPECT_NE(Object("Segment_1_Floor").GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_TRUE(Object("Segment_1_Floor").isStatic());
}

TEST_F(SelectTest, FirstEntryShowsTheStartPositionWhateverTheLastRunStartedFrom) {
    Reached(1, "00:41.27");
    // The start id is static and survives a scene load; entry has to replace this 7 with 0.
    CheckPoint::START_CHECK_POINT_ID = 7;
    world().LoadSceneNow("scene_select");
    const glm::vec3 ball = Object("Ball").transform().position();
    RunUntil([&] { return t.log->Contains(":処理終了:"); });
    EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, 0);
    EXPECT_EQ(Text("CheckPointNm"), "START POSITION");
    // Position 0 shows the time stored under checkpoint 1, since the time belongs to the segment
    // that leads there.
    EXPECT_EQ(Time(), "00:41.27");
    EXPECT_EQ(Object("Ball").transform().position(), ball) << "the ball stays where the scene put it";
    // The panels slide to the centre in 0.1 s, counted from the frame of the set-up; the locked one stays out
    // of view.
    Frames(4);
    EXPECT_NE(Height("ButtonPanel"), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Height("ButtonPanel"), 0.0f);
    EXPECT_FLOAT_EQ(Height("MainPanel"), 0.0f);
    EXPECT_FLOAT_EQ(Height("ButtonPanelNot"), -800.0f * kPixel);
}

TEST_F(SelectTest, EmptyRecordsShowTwoHyphensInEachTimeLabel) {
    EnterSelectReady();
    EXPECT_EQ(Time(), "--:--.--");
}

TEST_F(SelectTest, PrevAndNextWrapAroundTheTwentySixPositions) {
    EnterSelectReady();
    // From position 0, Prev goes to 25 and not to -1; Next from 25 comes back to 0.
    Press("PrevButton");
    EXPECT_EQ(Text("CheckPointNm"), "CheckPoint 25");
    EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, 25);
    EXPECT_TRUE(t.log->Contains("【戻る】:[CheckPoint_25]"));
    Press("NextButton");
    EXPECT_EQ(Text("CheckPointNm"), "START POSITION");
    EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, 0);
    EXPECT_TRUE(t.log->Contains("【次へ】:[CheckPoint_0]"));
}

TEST_F(SelectTest, NextPutsTheBallOnThePadOfThePositionAndShowsTheTimeOfTheSegmentAhead) {
    Reached(7, "00:30.00");
    Reached(8, "01:02.03");
    EnterSelectReady();
    // Checkpoints 1 to 6 have no keys here, and the steps still stop at each of them: seven
    // presses give position 7, whose time comes from checkpoint 8.
    for (int i = 0; i < 7; ++i) Press("NextButton");
    EXPECT_EQ(Text("CheckPointNm"), "CheckPoint 7");
    const glm::vec3 pad = Object("CheckPoint_7").transform().Find("CheckPoint")->position();
    EXPECT_EQ(Object("Ball").transform().position(), pad + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(Time(), "01:02.03");
}

struct Position {
    const char* name;
    bool reached;
    const char* time;
    bool open;
};

// googletest prints a failing parameter through this function; without a printer it would dump the
// struct's bytes.
void PrintTo(const Position& p, std::ostream* os) { *os << p.name; }

class SelectPanelTest : public SelectTest, public ::testing::WithParamInterface<Position> {};

TEST_P(SelectPanelTest, TheTryPanelSlidesInOnlyWhereARunMayStart) {
    const Position& position = GetParam();
    // The flag of checkpoint 1 alone decides which panel comes in. A reached position without a
    // time is still open, so an empty time must not be taken as locked.
    if (position.reached) Reached(1, position.time);
    Reached(2, "00:12.34");
    EnterSelectReady();
    Press("NextButton");
    EXPECT_EQ(Time(), "00:12.34") << "the next checkpoint's time, as always";
    EXPECT_FLOAT_EQ(Height(position.open ? "ButtonPanel" : "ButtonPanelNot"), 0.0f);
    EXPECT_FLOAT_EQ(Height(position.open ? "ButtonPanelNot" : "ButtonPanel"), -800.0f * kPixel);
}

INSTANTIATE_TEST_SUITE_P(Positions, SelectPanelTest,
                         ::testing::Values(Position{"Locked", false, "", false},
                                           Position{"ReachedWithATime", true, "00:20.00", true},
                                           Position{"ReachedWithoutATime", true, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectTest, NextTwiceWithinATenthOfASecondIntoALockedPositionLeavesTheTryPanelAtRest) {
    Reached(1);
    EnterSelectReady();
    Click("NextButton");
    // The second press comes three frames after the first, halfway through the six-frame slide of
    // the try panel. That slide must not go on and carry the panel to the centre of a locked
    // position.
    Frames(2);
    Click("NextButton");
    Frames(10);
    EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, 2);
    EXPECT_FLOAT_EQ(Height("ButtonPanel"), -800.0f * kPixel);
    EXPECT_FLOAT_EQ(Height("ButtonPanelNot"), 0.0f);
}

TEST_F(SelectTest, AMalformedTimeIsLoggedAndTheRestOfTheStepGoesOn) {
    // Splitting this gives "00" and "4127" but no third part, so the last label keeps its hyphens.
    Reached(1, "00:4127");
    Reached(2, "0041");
    EnterSelectReady();
    EXPECT_EQ(Time(), "00:4127.--") << "the labels before the missing part are filled";
    EXPECT_TRUE(t.log->Contains("【例外】:SelectScript.ShowTime"));
    EXPECT_EQ(Text("CheckPointNm"), "START POSITION");
    Press("NextButton");
    // "0041" has no colon, so only the first label is written. The 4127 is left from the position
    // before, as the labels are not cleared ahead of a malformed time.
    EXPECT_EQ(Time(), "0041:4127.--");
    EXPECT_EQ(Text("CheckPointNm"), "CheckPoint 1");
    EXPECT_FLOAT_EQ(Height("ButtonPanel"), 0.0f);
}

TEST_F(SelectTest, PrevAndNextDoNothingBeforeThePreparationHasEnded) {
    Enter("scene_select");
    // Enter has run a single frame and the model has more than 50 objects at one a frame, so both
    // presses fall within the preparation.
    Click("NextButton");
    Click("PrevButton");
    EXPECT_FALSE(t.log->Contains("【次へ】:[CheckPoint_1]"));
    EXPECT_FALSE(t.log->Contains("【戻る】:[CheckPoint_25]"));
}

// Checkpoint 2 is not reached: a run must never start there, however late in the load Next comes.
TEST_F(SelectTest, PrevAndNextDuringATryLeaveTheStartWhereTryFoundIt) {
    for (int frames : {0, 30, 70}) {
        // EnterSelectReady waits for a line in the log. The line of the previous round would
        // satisfy it after one frame, before this round's preparation had ended.
        t.log->entries.clear();
        Reached(1);
        EnterSelectReady();
        Press("NextButton");
        Click("TryButton");
        Frames(frames);
        // Taken together these presses move one position forward, 1 to 2, so a screen that obeyed
        // them all would not end up back on 1 by chance.
        for (const char* button : {"NextButton", "PrevButton", "PrevButton", "NextButton", "NextButton"})
            Click(button);
        EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, 1) << frames;
        EXPECT_EQ(Text("CheckPointNm"), "CheckPoint 1") << frames;
        FramesUntilScene("scene_01");
        EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, 1) << frames;
    }
}

TEST_F(SelectTest, TheCameraFollowsTheBallToItsPosition) {
    EnterSelectReady();
    engine::Transform& camera = Object("Main Camera").transform();
    // The distance between camera and ball at rest is what following has to restore, wherever the
    // ball is put next.
    const glm::vec3 offset = camera.position() - Object("Ball").transform().position();
    for (int i = 0; i < 3; ++i) Press("NextButton");
    const glm::vec3 goal = Object("Ball").transform().position() + offset;
    const float away = glm::distance(camera.position(), goal);
    Frames(10);
    EXPECT_LT(glm::distance(camera.position(), goal), away);
    Frames(300);
    EXPECT_LT(glm::distance(camera.position(), goal), 0.01f);
}

// The walk is depth first, A, A1, Ball, B, and the root itself is not logged. Everything up to the
// ball is handled in the first frame; the ball gets its layer but no mesh collider, and B has to
// wait for the second frame.
TEST_F(ScreensTest, AssignScriptSelectPreparesAllButTheBallAtOnceAndWaitsAFrameAtTheBall) {
    t.Load("model", [](engine::World& w) {
        auto& root = w.CreateObject("Root");
        auto& a = w.CreateObject("A", &root);
        w.CreateObject("A1", &a);
        w.CreateObject("Ball", &root);
        w.CreateObject("B", &root);
        w.CreateObject("Preparer").AddComponent<AssignScriptSelect>().gameObject1 = root.ref();
    });
    Frames(1);
    EXPECT_EQ(t.log->Texts(), (std::vector<std::string>{"START", ":A", ":A1", ":Ball", "END"}));
    EXPECT_NE(Object("A1").GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(Object("Ball").layer(), 8);
    EXPECT_EQ(Object("Ball").GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(Object("Preparer").GetComponent<AssignScriptSelect>()->getTarget(),
              &Object("Ball").transform());
    Frames(1);
    EXPECT_EQ(t.log->Texts().back(), ":処理終了:");
    EXPECT_TRUE(Object("B").isStatic());
}

}  // namespace
