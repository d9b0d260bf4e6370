/*
 * Pushes made-up events into SDL's queue, lets SdlInput::Pump carry them into the world's Input,
 * and checks what a game would then read. Each test queues events with Mouse, Finger or Key, calls
 * Frame, and looks at the input afterwards. Nothing reaches Input before Frame, so events queued
 * ahead of the same Frame count as one frame's input. Held keys and touches last from one Frame to
 * the next, which is why the order of pushes and Frame calls matters.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/input/SdlInput.h"

using namespace engine;

namespace {

// SDL's event queue alone, without a display: events are pushed as the window system would send them.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // The coordinates are window units counted from the top left. SDL sets which to
    // SDL_TOUCH_MOUSEID on mouse events it makes up from touches; the default 0 stands for a real
    // mouse.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that belongs to the
        // type: motion for moves, button for presses and releases.
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    // Unlike Mouse, x and y are fractions of the window from 0 to 1, still counted from the top.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    void Key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    // BeginFrame runs before Pump, so the last frame's downs and ups are over before this frame's
    // events set new ones. With the default sizes one window unit is one drawable pixel.
    void Frame(glm::ivec2 window = {480, 800}, glm::ivec2 drawable = {480, 800}) {
        t.world.input().BeginFrame();
        sdl.Pump(t.world, window, drawable);
    }
    Input& input() { return t.world.input(); }

    TestWorld t;
    SdlInput sdl;
};

}  // namespace

TEST_F(SdlInputTest, MouseRowsCountFromTheBottomInDrawablePixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown());
    // The row is flipped against the drawable's height: 800 - 20 = 780.
    EXPECT_EQ(input().mousePosition(), glm::vec2(10, 780));

    // A high-density screen: the window is half the drawable's size.
    Mouse(SDL_MOUSEMOTION, 100, 100);
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    Frame({240, 400}, {480, 800});
    EXPECT_TRUE(input().GetMouseButtonUp());
    // Both axes are scaled by 480 / 240 = 2 before the flip: x is 100 * 2 = 200 and y is 800 - 100
    // * 2 = 600.
    EXPECT_EQ(input().mousePosition(), glm::vec2(200, 600));
}

TEST_F(SdlInputTest, MouseCopiesOfTouchesAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    Frame();
    EXPECT_FALSE(input().GetMouseButtonDown());
    ASSERT_EQ(input().touchCount(), 1);
    // 0.25 * 480 = 120 across, and 800 - 0.25 * 800 = 600 up from the bottom.
    EXPECT_EQ(input().touches()[0].position, glm::vec2(120, 600));
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeTouchId) {
    Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 1002, 0.2f, 0.2f);
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touches()[0].fingerId, 0);
    EXPECT_EQ(input().touches()[1].fingerId, 1);

    // The release gets a frame of its own, so id 0 is free again by the time finger 1003 comes
    // down.
    Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f);
    Frame();
    Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.0f);
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    // An index in touches() is not a touch id: finger 1002, held since the first frame, now comes
    // first and keeps id 1, while the new finger 1003 follows with the freed id 0.
    EXPECT_EQ(input().touches()[0].fingerId, 1);
    EXPECT_EQ(input().touches()[0].position, glm::vec2(240, 800));
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input().touches()[1].fingerId, 0);
    EXPECT_EQ(input().touches()[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, GameKeysAreHeldFromDownToUpAndRepeatsAddNothing) {
    Key(SDL_KEYDOWN, SDLK_a);
    // Android's back button arrives as this key code and must read as Escape.
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Key(SDL_KEYDOWN, SDLK_q);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(Key::A));
    EXPECT_TRUE(input().GetKeyDown(Key::Escape));
    EXPECT_EQ(input().GetAxis("Horizontal"), -1.0f);

    // The key is still held, so a repeat must leave GetKey true without reporting a second press.
    Key(SDL_KEYDOWN, SDLK_a, true);
    Frame();
    EXPECT_TRUE(input().GetKey(Key::A));
    EXPECT_FALSE(input().GetKeyDown(Key::A));

    Key(SDL_KEYUP, SDLK_a);
    Frame();
    EXPECT_FALSE(input().GetKey(Key::A));
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    Frame();
    EXPECT_TRUE(t.world.quitRequested());
}
