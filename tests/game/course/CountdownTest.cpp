/*
 * Checks the stopwatch through the label texts it writes and the read-outs that parse those texts
 * back. A typical test loads a small world with Build, calls ReStart, steps frames of a chosen
 * length and compares the shown minutes, seconds and hundredths. The running time is gated by the
 * static GameScript::isStartCountDownFinish, so the fixture opens it before a test and closes it
 * afterwards. Errors inside the stopwatch reach the tests as log lines, which Failures picks out.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "course/Countdown.h"
#include "course/GameScript.h"
#include "platform/ui/TextLabel.h"

using namespace engine;

namespace {

const std::vector<std::string> kLabelNames = {"CountLabelMin", "CountLabelSec", "CountLabelMSec"};

// A course screen with the stopwatch on "GameSystem" and the labels it shows, as far as `labels` names them.
class CountdownTest : public ::testing::Test {
  protected:
    void SetUp() override { GameScript::isStartCountDownFinish = true; }
    void TearDown() override { GameScript::isStartCountDownFinish = false; }

    // The labels start as "--", so zeros seen later must have been written by the stopwatch. A
    // shorter list leaves labels out, which provokes the look-up failures. No frame runs here, so
    // a test can still set things up before the first one.
    void Build(const std::vector<std::string>& labels = kLabelNames) {
        t.Load("scene_01", [labels](World& w) {
            w.CreateObject("GameSystem").AddComponent<Countdown>();
            for (const auto& name : labels) w.CreateObject(name).AddComponent<TextLabel>("--");
        });
        countdown = t.world.Find("GameSystem")->GetComponent<Countdown>();
    }

    std::string Shown(const std::string& name) { return t.world.Find(name)->GetComponent<TextLabel>()->text; }
    std::vector<std::string> Shown() {
        return {Shown("CountLabelMin"), Shown("CountLabelSec"), Shown("CountLabelMSec")};
    }
    // Texts are matched to kLabelNames by index, so at most three may be passed. They last until
    // the stopwatch next refreshes the labels.
    void SetShown(const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            t.world.Find(kLabelNames[i])->GetComponent<TextLabel>()->text = texts[i];
    }
    // The failure lines of the log.
    std::vector<std::string> Failures() {
        std::vector<std::string> lines;
        for (const auto& text : t.log->Texts()) {
            // Searching backwards from position 0 can match only at index 0, which makes this a
            // prefix test.
            if (text.rfind("【例外】:", 0) == 0) lines.push_back(text);
        }
        return lines;
    }

    TestWorld t;
    Countdown* countdown = nullptr;
};

// The milliseconds follow from the shown hundredths, not from the raw time: 83.456 s is shown as
// 01:23.46 and reads out as 83 * 1000 + 46 * 10 = 83460.
struct RunningCase {
    double elapsed;
    std::vector<std::string> labels;
    std::string text;
    int64_t milliseconds;
};

// GoogleTest finds this by argument-dependent look-up, so it has to stay in the namespace of
// RunningCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RunningCase& c, std::ostream* os) { *os << c.elapsed << " s"; }

class CountdownRunning : public CountdownTest, public ::testing::WithParamInterface<RunningCase> {};

// One frame as long as the whole elapsed time puts exactly that float into the timer.
TEST_P(CountdownRunning, ShowsAndReadsOutTheElapsedTime) {
    const RunningCase& c = GetParam();
    Build();
    countdown->ReStart();
    t.Frames(1, c.elapsed);
    EXPECT_EQ(Shown(), c.labels);
    EXPECT_EQ(countdown->GetMinSecMSec(), c.text);
    EXPECT_EQ(countdown->GetMinSecMSecLong(), c.milliseconds);
    EXPECT_TRUE(Failures().empty());
}

// Hundredths round to the nearest, a half going up: 12.5 becomes 13 and 12.4 becomes 12. Minutes
// run on past 99 instead of turning into hours, so 6000.5 s is 100 minutes and 50 hundredths.
INSTANTIATE_TEST_SUITE_P(
    Stopwatch, CountdownRunning,
    ::testing::Values(
        // 99.9 hundredths round to 100, which the running display shows as 99, never as the next second.
        RunningCase{0.999, {"00", "00", "99"}, "00:00.99", 990},
        RunningCase{1.0, {"00", "01", "00"}, "00:01.00", 1000},
        RunningCase{0.125, {"00", "00", "13"}, "00:00.13", 130},
        RunningCase{0.124, {"00", "00", "12"}, "00:00.12", 120},
        RunningCase{0.07, {"00", "00", "07"}, "00:00.07", 70},
        RunningCase{83.456, {"01", "23", "46"}, "01:23.46", 83460},
        RunningCase{59.994, {"00", "59", "99"}, "00:59.99", 59990},
        RunningCase{6000.5, {"100", "00", "50"}, "100:00.50", (100 * 60 + 0) * 1000 + 50 * 10}));

TEST_F(CountdownTest, AccumulatesFrameTimesInAFloat) {
    Build();
    countdown->ReStart();
    t.Frames(60);
    // Sixty float steps of 1/60 s add up to 0.9999997, not to the second that the engine clock shows.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "00", "99"}));
}

// Here msec is the number on the hundredths label, so "07" gives 7 while the same text adds 70 to
// milliseconds.
struct ReadOutCase {
    std::vector<std::string> labels;
    int64_t milliseconds;
    int32_t min, sec, msec;
};

TEST_F(CountdownTest, ReadOutsComeFromTheLabelTexts) {
    const std::vector<ReadOutCase> cases = {
        {{"00", "00", "00"}, 0, 0, 0, 0},
        {{"00", "59", "99"}, 59990, 0, 59, 99},
        {{"10", "00", "00"}, 600000, 10, 0, 0},
        {{"00", "00", "07"}, 70, 0, 0, 7},
    };
    Build();
    // Lets the first frame write its zeros before the loop sets texts of its own; no frame runs
    // inside the loop, so those texts stay.
    t.Frames(1);
    for (const auto& c : cases) {
        SetShown(c.labels);
        EXPECT_EQ(countdown->GetMinSecMSecLong(), c.milliseconds) << c.labels[1];
        EXPECT_EQ(countdown->GetMin(), c.min);
        EXPECT_EQ(countdown->GetSec(), c.sec);
        EXPECT_EQ(countdown->GetMSec(), c.msec);
    }
}

TEST_F(CountdownTest, ReadOutGivesTheTimeLastShownNotTheRunningTimer) {
    Build();
    countdown->ReStart();
    t.Frames(1, 0.5);
    // The timer has run on since; the labels are what a checkpoint contact reads before this frame's refresh.
    SetShown({"00", "41", "27"});
    EXPECT_EQ(countdown->GetMinSecMSec(), "00:41.27");
    EXPECT_EQ(countdown->GetMinSecMSecLong(), 41270);
}

TEST_F(CountdownTest, ReStartDuringTheStartCountdownWaitsForItsEnd) {
    GameScript::isStartCountDownFinish = false;
    Build();
    countdown->ReStart();
    // Three seconds pass with the gate closed. They must not be saved up: the single 0.25 s frame
    // after opening shows 25 hundredths, not 3.25 s.
    t.Frames(180);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "00", "00"}));
    GameScript::isStartCountDownFinish = true;
    t.Frames(1, 0.25);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "00", "25"}));
}

TEST_F(CountdownTest, StaysPausedUntilReStart) {
    Build();
    t.Frames(30);
    EXPECT_EQ(countdown->GetMinSecMSec(), "00:00.00");
}

// The goal stops the stopwatch; a bounce on the goal's pad or a fall after it must not wipe the final time.
TEST_F(CountdownTest, StopHoldsTheShownTimeThroughResetsUntilReStart) {
    Build();
    countdown->ReStart();
    t.Frames(1, 12.34);
    countdown->Stop();
    // After Stop this has to be ignored, and the 60 frames that follow must not add time either.
    countdown->Reset();
    t.Frames(60);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "12", "34"}));
    EXPECT_EQ(countdown->GetMinSecMSec(), "00:12.34");
    EXPECT_EQ(countdown->GetMinSecMSecLong(), 12340);
    countdown->ReStart();
    countdown->Reset();
    // No frame runs after the two calls, so the zeros have to be written by the calls themselves.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "00", "00"}));
}

TEST_F(CountdownTest, ResetKeepsARunningStopwatchRunningFromZero) {
    Build();
    countdown->ReStart();
    t.Frames(1, 12.34);
    countdown->Reset();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "00", "00"}));
    // Shows that Reset cleared the timer as well as the labels: 0.5 s more gives 50 hundredths,
    // not 12.84 s.
    t.Frames(1, 0.5);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"00", "00", "50"}));
}

TEST_F(CountdownTest, MissingLabelsAreLoggedAndTheFoundOnesStillWork) {
    Build({"CountLabelMin"});
    countdown->ReStart();
    t.Frames(1, 61.0);
    // Start-up fails on the seconds label, then Reset and the frame's refresh each stop after the minutes.
    EXPECT_EQ(Failures(),
              (std::vector<std::string>{"【例外】:Countdown.OnStart", "【例外】:Countdown.Refresh",
                                        "【例外】:Countdown.Refresh"}));
    EXPECT_EQ(Shown("CountLabelMin"), "01");

    // Drops the start-up and refresh failures, so the list below holds only what the read-outs
    // log.
    t.log->entries.clear();
    EXPECT_EQ(countdown->GetMinSecMSec(), "");
    EXPECT_EQ(countdown->GetMinSecMSecLong(), 0);
    // The single-part read-outs depend on their own label alone: minutes still give 1, and a
    // missing label gives 0 without a log line. The combined ones need all three and log a
    // failure.
    EXPECT_EQ(countdown->GetMin(), 1);
    EXPECT_EQ(countdown->GetSec(), 0);
    EXPECT_EQ(countdown->GetMSec(), 0);
    EXPECT_EQ(Failures(), (std::vector<std::string>{"【例外】:Countdown.GetMinSecMSec",
                                                    "【例外】:Countdown.GetMinSecMSecLong"}));
}

TEST_F(CountdownTest, LabelTextThatIsNoNumberReadsAsZero) {
    Build();
    t.Frames(1);
    SetShown({"--", "00", "00"});
    EXPECT_EQ(countdown->GetMinSecMSecLong(), 0);
    EXPECT_EQ(Failures(), std::vector<std::string>{"【例外】:Countdown.GetMinSecMSecLong"});
    EXPECT_EQ(countdown->GetMin(), 0);
    // The count is still one, so GetMin turned the same unreadable text into 0 without logging.
    EXPECT_EQ(Failures().size(), 1u);
}

}  // namespace
