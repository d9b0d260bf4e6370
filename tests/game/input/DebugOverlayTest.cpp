/*
 * Checks the text and layout of the touch manager's debug overlay. The tests set up a touch scene,
 * switch the debug mode on or leave it off, and read back the boxes that the overlay collected.
 * Those boxes sit in a store reached through static functions, not in the scene.
 */
#include <gtest/gtest.h>

#include "TouchScene.h"
#include "platform/ui/DebugOverlay.h"

namespace {

std::vector<std::string> Texts(const std::vector<engine::OverlayBox>& boxes) {
    std::vector<std::string> texts;
    texts.reserve(boxes.size());
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
}

}  // namespace

TEST(TouchManagerOverlay, ShowsTheLastSampleInFifteenBoxes) {
    TouchScene scene;
    scene.manager->DebugMode = true;
    // The step comes before the sample is put in place, because a later one could replace it.
    scene.Step();
    auto input = std::make_shared<CustomInput>();
    input->ScreenPosition = {240.5f, 99.4f, 0};
    input->DeltaPosition = {-3.6f, 0.2f, 0};
    input->DeltaTime = 1.0f / 60.0f;
    input->Time = 2.5f;
    input->IsDown = true;
    input->IsFlicking = true;
    input->TouchId = 3;
    // These three values give the derived rows: (30, 40)/0.25 = (120, 160), length 200, and ((120,
    // 160) - (0, 100))/0.25 = (480, 240), length 536.6563.
    input->LevelingTime = 0.25f;
    input->MovedDistance = {30, 40, 0};
    input->LevelingOriginSpeedVector = {0, 100, 0};
    scene.manager->lastInput = input;

    const auto& boxes = engine::DebugOverlay::Collect(scene.t.world);
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{
                                "ScreenPosition : X:241 Y:99",
                                "DeltaPosition : X:-4 Y:0",
                                "DeltaTime : 0.017sec",
                                "Time : 2.500sec",
                                "IsDown : True",
                                "IsUp : False",
                                "IsDrag : False",
                                "IsFlicking : True",
                                "TouchID : 3",
                                "",
                                "LevelingTime : 0.250sec",
                                "MovedDistance : 50",
                                "Speed : 200 [X:120,Y:160]",
                                "LevelingOriginSpeed : 100 [X:0,Y:100]",
                                "Acceleration : 536.6563 [X:480,Y:240]",
                            }));
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].x, 20.0f);
        // Rows are 20 high and start at 20, so the fifteenth lies at 300. The empty tenth box
        // takes up a row as well.
        EXPECT_EQ(boxes[i].y, 20.0f * static_cast<float>(i + 1));
        EXPECT_EQ(boxes[i].width, 400.0f);
        EXPECT_EQ(boxes[i].height, 20.0f);
    }
}

TEST(TouchManagerOverlay, ShowsAnEmptySampleBeforeTheFirstFrame) {
    TouchScene scene;
    scene.manager->DebugMode = true;
    // Cleared by hand because OnOverlay is called directly here, and boxes from an earlier test
    // would spoil the count.
    engine::DebugOverlay::Clear();
    scene.manager->OnOverlay();
    const auto& boxes = engine::DebugOverlay::Boxes();
    ASSERT_EQ(boxes.size(), 15u);
    EXPECT_EQ(boxes[0].text, "ScreenPosition : X:0 Y:0");
    EXPECT_EQ(boxes[2].text, "DeltaTime : 0.000sec");
    EXPECT_EQ(boxes[8].text, "TouchID : 0");
    EXPECT_EQ(boxes[14].text, "Acceleration : 0 [X:0,Y:0]");
}

TEST(TouchManagerOverlay, DrawsNothingOutsideDebugMode) {
    TouchScene scene;
    // A step has run, so the empty result comes from the mode and not from a manager that never
    // had a frame.
    scene.Step();
    EXPECT_TRUE(engine::DebugOverlay::Collect(scene.t.world).empty());
}
