/*
 * Checks what the records screen makes of the stored checkpoint keys, and how its list scrolls by
 * drag, mouse and wheel. The row and total tests fill the store first and enter the screen
 * afterwards, because the labels are read once the screen has run its first frame. The scrolling
 * tests enter it in the fixture's constructor, then either call the touch listener directly or
 * feed whole input frames, and compare the panel's height after each step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ScreensFixture.h"
#include "TotalCases.h"
#include "input/CustomInput.h"
#include "input/CustomInputEventArgs.h"
#include "platform/store/KeyValueStore.h"
#include "screens/RankingTouchListener.h"

namespace {

// The flag and the time are separate keys. An empty time leaves a checkpoint that is reached but
// has no time, which its row shows as --:--.-- instead of the plain hyphens of an unreached one.
void Store(engine::KeyValueStore& store, int checkpoint, const std::string& time) {
    store.SetString("CheckPoint_" + std::to_string(checkpoint), "true");
    if (!time.empty()) store.SetString("CheckPointTime_" + std::to_string(checkpoint), time);
}

TEST_F(ScreensTest, TheTotalShowsOnlyWhenEverySegmentHasATime) {
    for (const TotalCase& c : TotalCases()) {
        // The store lasts through the whole loop, so keys of the previous case would otherwise
        // count towards this total.
        store->DeleteAll();
        StoreTotalCase(*store, c);
        Enter("scene_ranking");
        EXPECT_EQ(Text("DisplayTotal"), c.shown) << c.name;
    }
}

TEST_F(ScreensTest, RowsShowTheNumberAndTheStoredTimeOrHyphens) {
    Store(*store, 1, "00:41.27");
    Store(*store, 3, "");
    Enter("scene_ranking");
    EXPECT_EQ(Text("Display1"), "001");
    EXPECT_EQ(Text("DisplayData1"), "00:41.27");
    EXPECT_EQ(Text("Display2"), "002");
    EXPECT_EQ(Text("DisplayData2"), "--------");
    EXPECT_EQ(Text("DisplayData3"), "--:--.--");
    EXPECT_EQ(Text("Display25"), "025");
    EXPECT_EQ(Text("Display26"), "GOAL");
    EXPECT_EQ(Text("DisplayData26"), "--------");
    EXPECT_TRUE(t.log->Contains("[XX]CheckPoint_0"));
    EXPECT_TRUE(t.log->Contains("[XX]CheckPoint_25"));
    EXPECT_FALSE(t.log->Contains("[XX]CheckPoint_26"));
}

class RankingDragTest : public ScreensTest {
  protected:
    RankingDragTest() {
        Enter("scene_ranking");
        listener = Object("RankingSystem").GetComponent<RankingTouchListener>();
    }
    // One drag sample that moved `dy` pixels since the last.
    void Drag(float dy) {
        auto input = std::make_shared<CustomInput>();
        input->ScreenPosition = {240.0f, 400.0f, 0.0f};
        input->DeltaPosition = {3.0f, dy, 0.0f};
        input->IsDrag = true;
        listener->OnSwipe(Object("RankingSystem"), CustomInputEventArgs(input));
    }
    float Height() { return Object("ListPanel").transform().localPosition().y; }

    RankingTouchListener* listener;
};

TEST_F(RankingDragTest, TheListFollowsTwiceTheFingerBetweenItsLimits) {
    struct Step {
        float dy;
        float height;
    };
    // Each step starts where the last one ended, and heights are held between 230 and 2540: 230 +
    // 2 * 300 = 830, then 830 + 2000 stops at 2540, and 2540 - 10 = 2530.
    for (Step step : {Step{-10, 230}, Step{300, 830}, Step{1000, 2540}, Step{-5, 2530}, Step{-2000, 230},
                      Step{0.5f, 231}}) {
        SCOPED_TRACE(step.dy);
        Drag(step.dy);
        EXPECT_FLOAT_EQ(Height(), step.height);
    }
    // The log carries the finger's own move rounded to whole pixels, so 0.5 reads as 1; the
    // doubling applies to the list alone.
    EXPECT_EQ(t.log->Texts().back(), "OnSwipe Pos[240,400] Move[3,1]");
}

TEST_F(RankingDragTest, WithoutAPanelADragNeitherMovesNorLogs) {
    listener->panel = nullptr;
    // Counted just before the drag, so the comparison covers this one sample.
    const size_t lines = t.log->entries.size();
    Drag(300);
    EXPECT_FLOAT_EQ(Height(), 230);
    EXPECT_EQ(t.log->entries.size(), lines);
}

TEST_F(RankingDragTest, AMouseDragScrollsTheList) {
    FrameWith([](engine::Input& in) { in.MouseDown({240, 300}); });
    FrameWith([](engine::Input& in) { in.MouseMove({240, 340}); });
    FrameWith([](engine::Input& in) { in.MouseUp({240, 340}); });
    EXPECT_FLOAT_EQ(Height(), 310);
    EXPECT_TRUE(t.log->Contains("OnTouchStart X=240 Y=300"));
    EXPECT_TRUE(t.log->Contains("OnSwipe Pos[240,340] Move[0,40]"));
}

TEST_F(RankingDragTest, TheMouseWheelScrollsTheListARowANotchWithinTheLimits) {
    struct Step {
        float notches;
        float height;
    };
    // A notch is worth 110 and a positive one lowers the height: 230 + 220 = 450, 450 - 110 = 340,
    // and 340 + 3300 stops at 2540.
    for (Step step : {Step{1, 230}, Step{-2, 450}, Step{1, 340}, Step{-30, 2540}}) {
        SCOPED_TRACE(step.notches);
        FrameWith([&](engine::Input& in) { in.Wheel(step.notches); });
        EXPECT_FLOAT_EQ(Height(), step.height);
    }
}

}  // namespace
