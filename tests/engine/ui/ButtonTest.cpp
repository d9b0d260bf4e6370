/*
 * Feeds scripted mouse, touch and click input to the two buttons of UiScene and checks which
 * messages reach the receiver, and in which frame. The parameterized cases cover the plain press
 * and release rules at 480 × 800; the tests after them change the scene first, by hiding, moving
 * or reparenting a button, resizing the screen or removing the receiver. Run continues from the
 * world's current frame, so a test can call it twice and change something in between. The last
 * tests read hover, hold and press depth from the Ui service.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Ui.h"

using namespace engine;

namespace {

// One pointer script and the messages it must produce, each written as "message@frame"; an empty
// list means that no click may come of it.
struct PointerCase {
    const char* name;
    const char* script;
    std::vector<std::string> got;
};

// GoogleTest finds this through the argument's namespace and prints the case by its name instead
// of dumping its bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class ButtonPointer : public UiScene, public ::testing::WithParamInterface<PointerCase> {};

}  // namespace

// At 480 × 800 design pixels are screen pixels: StartButton spans x 140…340, y 270…330 from the lower left.
TEST_P(ButtonPointer, ClicksWhenThePointerGoesDownAndUpOnTheSameButton) {
    Run(GetParam().script, 5);
    EXPECT_EQ(receiver->got, GetParam().got);
}

// Each script line is a frame number, an event and its arguments. StartButton's centre is (240,
// 300) and BackButton's (240, 200). A press and release within one frame click one frame later, so
// events of frame 2 give StartPressed@3, while a release in a later frame clicks in that same
// frame. The edge case uses two opposite corners, which both belong to the button. The case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Button, ButtonPointer,
    ::testing::Values(
        PointerCase{"MouseDownThenUp", "1 mouse-down 240 300\n3 mouse-up 250 310\n", {"StartPressed@3"}},
        PointerCase{
            "MouseDownAndUpInOneFrame", "2 mouse-down 240 300\n2 mouse-up 240 300\n", {"StartPressed@3"}},
        PointerCase{"EdgeOfTheButton", "1 mouse-down 340 330\n2 mouse-up 140 270\n", {"StartPressed@2"}},
        PointerCase{"ReleasedOffTheButton", "1 mouse-down 240 300\n2 mouse-up 240 400\n", {}},
        PointerCase{"PressedOffTheButton", "1 mouse-down 240 400\n2 mouse-up 240 300\n", {}},
        PointerCase{"PressedOnOneReleasedOnTheOther", "1 mouse-down 240 300\n2 mouse-up 240 200\n", {}},
        PointerCase{"TouchZero",
                    "1 touch-begin 0 240 200\n2 touch-move 0 245 205\n4 touch-end 0 245 205\n",
                    {"BackPressed@4"}},
        PointerCase{"TouchBeganAndEndedInOneFrame",
                    "1 touch-begin 0 240 300\n1 touch-end 0 240 300\n",
                    {"StartPressed@2"}},
        PointerCase{"OtherFingersDoNotPress", "1 touch-begin 1 240 300\n2 touch-end 1 240 300\n", {}},
        PointerCase{"CanceledTouch", "1 touch-begin 0 240 300\n2 touch-cancel 0 240 300\n", {}},
        PointerCase{"ScriptedClick", "3 click BackButton\n", {"BackPressed@3"}},
        PointerCase{"ScriptedClicksInOrder",
                    "1 click BackButton\n1 click StartButton\n",
                    {"BackPressed@1", "StartPressed@1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiScene, InactiveOrDisabledButtonDoesNothing) {
    // The two ways of switching a button off are covered separately: the whole object for
    // StartButton, just the component for BackButton.
    start->gameObject().setActive(false);
    back->setEnabled(false);
    Run("1 click StartButton\n2 mouse-down 240 300\n2 mouse-up 240 300\n3 click BackButton\n", 4);
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_TRUE(t.log->Contains("click StartButton: no active button of that name"));
    EXPECT_TRUE(t.log->Contains("click BackButton: no active button of that name"));
}

TEST_F(UiScene, ButtonGoingInactiveBetweenPressAndReleaseDoesNothing) {
    // The first Run ends after frame 1 with the button held, which leaves room to hide it before
    // the release in frame 2.
    Run("1 mouse-down 240 300\n", 1);
    start->gameObject().setActive(false);
    Run("2 mouse-up 240 300\n", 2);
    EXPECT_TRUE(receiver->got.empty());
}

TEST_F(UiScene, TheButtonDrawnLastTakesAnOverlappingPress) {
    // BackButton now spans x 190…390 and StartButton still 140…340. The press at x 260 lies on
    // both and goes to BackButton, created later; the one at x 150 lies on StartButton alone.
    back->transform().setLocalPosition(glm::vec3(50.0f, -100.0f, 0.0f));
    Run("1 mouse-down 260 300\n2 mouse-up 260 300\n3 mouse-down 150 300\n4 mouse-up 150 300\n", 4);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"BackPressed@2", "StartPressed@4"}));
}

TEST_F(UiScene, PressFollowsTheScreenSizeMatchingHeight) {
    // 1280 × 800: the design rectangle keeps its scale and is centred, so StartButton sits at x 640.
    t.world.screenWidth = 1280;
    Run("1 mouse-down 640 300\n2 mouse-up 640 300\n", 2);
    // 960 × 1600: everything doubles.
    t.world.screenWidth = 960;
    t.world.screenHeight = 1600;
    // At double scale StartButton's centre is 480 + 2 × 0, 800 − 2 × 100, or (480, 600). The old
    // spot (240, 300) is now design (−120, −250), off both buttons, so the second press gives
    // nothing.
    Run("3 mouse-down 480 600\n4 mouse-up 480 600\n5 mouse-down 240 300\n6 mouse-up 240 300\n", 6);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"StartPressed@2", "StartPressed@4"}));
}

TEST_F(UiScene, ButtonMovesWithItsPanel) {
    auto& panel = t.world.CreateObject("Panel", t.world.Find("Canvas"));
    panel.transform().setLocalPosition(glm::vec3(100.0f, 300.0f, 0.0f));
    start->transform().setParent(&panel.transform());
    // Reparenting keeps the local position (0, −100) and not the place on screen: 300 − 100 puts
    // the button at design (100, 200), which is screen (340, 600).
    EXPECT_EQ(Canvas::DesignPosition(start->transform()), glm::vec2(100.0f, 200.0f));
    Run("1 mouse-down 340 600\n2 mouse-up 340 600\n", 2);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"StartPressed@2"}));
}

TEST_F(UiScene, ButtonWhoseTargetIsGoneWarns) {
    t.world.Destroy(receiver->gameObject());
    Run("1 click StartButton\n", 1);
    EXPECT_TRUE(t.log->Contains("button StartButton: no target for StartPressed"));
}

TEST_F(UiScene, ClickNamingNoButtonWarns) {
    // Handlers exists but carries no button, and Nobody does not exist at all; both get the same
    // warning.
    Run("1 click Handlers\n2 click Nobody\n", 2);
    EXPECT_TRUE(t.log->Contains("click Handlers: no active button of that name"));
    EXPECT_TRUE(t.log->Contains("click Nobody: no active button of that name"));
}

TEST_F(UiScene, AButtonShowsTheMouseOverItSinksWhileHeldAndSpringsBackAfterItsClick) {
    auto parsed = ParseInputScript(
        "1 mouse-move 200 310\n2 mouse-move 240 300\n3 mouse-down 240 300\n10 mouse-up 240 300\n");
    // One source serves all the stops below, so a single script can be halted at several frames to
    // look at the state in between.
    ScriptInputSource source(parsed.events);
    auto runTo = [&](int64_t last) {
        while (t.world.frameCount() <= last) {
            t.world.input().BeginFrame(t.world.time());
            source.Apply(t.world.frameCount(), t.world.input());
            t.world.Frame(TestWorld::kDt);
        }
    };
    const auto& ui = t.world.Service<Ui>();
    runTo(2);
    EXPECT_EQ(ui.hovered(), start);
    EXPECT_EQ(ui.held(), nullptr);
    EXPECT_EQ(ui.PressDepth(*start), 0.0f);
    // The press came in frame 3, so two frames of sinking have run; the depth goes from 0 for up
    // to 1 for fully down.
    runTo(4);
    EXPECT_EQ(ui.held(), start);
    EXPECT_GT(ui.PressDepth(*start), 0.0f);
    EXPECT_LT(ui.PressDepth(*start), 1.0f) << "it sinks over a few frames";
    runTo(9);
    EXPECT_FLOAT_EQ(ui.PressDepth(*start), 1.0f);
    runTo(11);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"StartPressed@10"});
    EXPECT_EQ(ui.held(), nullptr);
    EXPECT_GT(ui.PressDepth(*start), 0.0f) << "and rises again after the click";
    runTo(20);
    EXPECT_EQ(ui.PressDepth(*start), 0.0f);
    EXPECT_EQ(ui.PressDepth(*back), 0.0f);
}

TEST_F(UiScene, AScriptedClickPlaysThePressToo) {
    Run("1 click BackButton\n", 1);
    // The depth is read right after the frame of the click: a scripted click has no held phase in
    // which the button could sink slowly.
    EXPECT_GT(t.world.Service<Ui>().PressDepth(*back), 0.5f);
}

TEST_F(UiScene, NothingIsHoveredOnAPhoneOrBeforeTheMouseMoves) {
    // Where the window system first puts the pointer is no player's hand.
    Run("1 mouse-move 240 300\n", 2);
    EXPECT_EQ(t.world.Service<Ui>().hovered(), nullptr);
    t.world.platform = RuntimePlatform::Android;
    Run("3 mouse-move 245 300\n", 4);
    EXPECT_EQ(t.world.Service<Ui>().hovered(), nullptr);
}

// The scene wires a button to a handler; a message nobody answers is its fault, said as an error.
TEST_F(UiScene, AButtonWhoseMessageNobodyAnswersIsAnError) {
    // The receiver has handlers for StartPressed and BackPressed, so this spelling reaches an
    // existing object that has no handler for it, unlike the destroyed target further up.
    back->message = "BackPresed";
    Run("1 click BackButton\n", 1);
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_TRUE(t.log->Contains("button BackButton: nothing on Handlers answers BackPresed"));
}
