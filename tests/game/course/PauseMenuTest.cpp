/*
 * Drives the pause menu by itself, feeding raw input frame by frame and checking the menu's state,
 * its panel and the held world clock. FrameWith is the only way the tests pass time after the
 * set-up: it opens a new input frame, lets the test feed it and then runs the world. Pausing and
 * continuing are triggered by presses, so a button has to be released before it can serve again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "course/PauseMenu.h"

using engine::Input;
using engine::PadButton;

namespace {

// The menu with its panel and pause button, and no course around it.
class PauseMenuTest : public ::testing::Test {
  protected:
    PauseMenuTest() {
        t.Load("s", [this](engine::World& w) {
            menu = &w.CreateObject("PauseMenu").AddComponent<PauseMenu>();
            panel = &w.CreateObject("PausePanel");
            panel->setActive(false);
            menu->panel = panel->ref();
            menu->pauseButton = w.CreateObject("PauseButton").ref();
        });
        // Gives the menu one frame to start before a test feeds it.
        t.Frames(1);
    }
    void FrameWith(const std::function<void(Input&)>& feed) {
        // The feed has to come between these calls: BeginFrame opens the input of the new frame,
        // and Frame lets the components read it.
        t.world.input().BeginFrame(t.world.time());
        feed(t.world.input());
        t.world.Frame(TestWorld::kDt);
    }

    TestWorld t;
    PauseMenu* menu = nullptr;
    engine::GameObject* panel = nullptr;
};

}  // namespace

TEST_F(PauseMenuTest, EachWayInPausesAndStartOrBOrEscapeContinues) {
    struct Way {
        const char* name;
        std::function<void(Input&)> in;
        std::function<void(Input&)> out;
    };
    const Way ways[] = {
        {"focus lost", [](Input& in) { in.LoseFocus(); },
         [](Input& in) { in.SetPadButton(PadButton::B, true); }},
        {"Start", [](Input& in) { in.SetPadButton(PadButton::Start, true); },
         [](Input& in) { in.SetPadButton(PadButton::Start, true); }},
        {"Escape", [](Input& in) { in.SetKey(engine::Key::Escape, true); },
         [](Input& in) { in.SetKey(engine::Key::Escape, true); }},
    };
    // All ways run on one menu, so each must end with the game going on and everything released,
    // or the next would start from the wrong state.
    for (const Way& way : ways) {
        FrameWith(way.in);
        EXPECT_TRUE(menu->paused()) << way.name;
        EXPECT_TRUE(panel->activeSelf());
        // Start and Escape also lead out, and a button still down would be no new press. The frame
        // also shows that letting go does not end the pause.
        FrameWith([](Input& in) { in.ReleaseAll(); });
        EXPECT_TRUE(t.world.clockHeld());
        FrameWith(way.out);
        EXPECT_FALSE(menu->paused()) << way.name;
        EXPECT_FALSE(t.world.clockHeld());
        EXPECT_FALSE(panel->activeSelf());
        FrameWith([](Input& in) { in.ReleaseAll(); });
    }
}

TEST_F(PauseMenuTest, EscapeIsTheBackKeyOnAPhoneAndDoesNotPause) {
    t.world.platform = engine::RuntimePlatform::Android;
    FrameWith([](Input& in) { in.SetKey(engine::Key::Escape, true); });
    EXPECT_FALSE(menu->paused());
}

// The finger that pressed Continue is the menu's until it lifts: held and dragged on, it reaches no game
// component as a touch (the ball would take it for a flick).
TEST_F(PauseMenuTest, ThePressThatContinuesIsNoTouchUntilItLifts) {
    FrameWith([](Input& in) { in.SetPadButton(PadButton::Start, true); });
    ASSERT_TRUE(menu->paused());
    FrameWith([&](Input& in) {
        // The finger lands before the message is sent, so it is already down when the menu
        // continues and can be claimed by it.
        in.TouchBegin(0, {240, 400});
        menu->gameObject().SendMessage("ContinuePressed");
    });
    ASSERT_FALSE(menu->paused());
    EXPECT_TRUE(t.world.input().touches().empty());
    // Covers the whole life of finger 0, landing, drag and lift, as a flick could be read from any
    // part of it.
    FrameWith([](Input& in) { in.TouchMove(0, {240, 300}); });
    EXPECT_TRUE(t.world.input().touches().empty());
    FrameWith([](Input& in) { in.TouchEnd(0, {240, 200}); });
    EXPECT_TRUE(t.world.input().touches().empty());
    // A new finger comes through, so the menu held back only the one that pressed Continue.
    FrameWith([](Input& in) { in.TouchBegin(1, {100, 100}); });
    EXPECT_EQ(t.world.input().touches().size(), 1u);
}
