/*
 * Feeds hand-made SDL events through the SDL adapter and checks what the engine's input reports
 * afterwards. Tests queue events first, then run a frame, which opens a new input frame and drains
 * the queue into it. Presses, releases, wheel notches and focus loss last for that one frame,
 * while held keys, buttons and stick positions persist until another event changes them. Several
 * tests therefore run a second, empty frame to tell the two apart.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/input/SdlInput.h"

using namespace engine;

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" void flickball_touch(int kind, int id, float x, float y, double time);
#endif

namespace {

// SDL's event queue alone, without a display: events are pushed as the window system would send them.
class SdlInputTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against a
    // queue that did not start.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Fills the motion or the button member of the event union, depending on the type; the two
    // have different layouts. Coordinates are window pixels counted from the top left, and a
    // nonzero `which` names another mouse source.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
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
    // Positions are fractions of the window, 0 to 1 from the top left, unlike the pixels that
    // Mouse takes.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
#ifdef __EMSCRIPTEN__
        // In the browser touches come from the page's pointer events, not from SDL.
        const int kind = type == SDL_FINGERDOWN ? 0 : type == SDL_FINGERMOTION ? 1 : 2;
        flickball_touch(kind, static_cast<int>(finger), x, y, emscripten_get_now());
#else
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
#endif
    }
    void Key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    // BeginFrame has to come before Pump: it closes the previous frame's presses and releases, and
    // Pump then records the queued ones as new. In the other order the fresh events would be
    // cleared before a test could read them.
    void Frame(glm::ivec2 window = {480, 800}, glm::ivec2 drawable = {480, 800}) {
        t.world.input().BeginFrame(t.world.time());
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
    // Row 20 from the top of an 800-pixel window becomes 800 - 20 = 780.
    EXPECT_EQ(input().mousePosition(), glm::vec2(10, 780));

    // A high-density screen: the window is half the drawable's size.
    Mouse(SDL_MOUSEMOTION, 100, 100);
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    Frame({240, 400}, {480, 800});
    EXPECT_TRUE(input().GetMouseButtonUp());
    // The scale is 480 / 240 = 2, so x is 100 * 2 = 200 and y is 800 - 100 * 2 = 600.
    EXPECT_EQ(input().mousePosition(), glm::vec2(200, 600));
}

TEST_F(SdlInputTest, MouseCopiesOfTouchesAreIgnored) {
    // SDL can send a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. Counting both
    // would turn one tap into a touch and a click.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    Frame();
    EXPECT_FALSE(input().GetMouseButtonDown());
    ASSERT_EQ(input().touchCount(), 1);
    // x is 0.25 * 480 = 120, and y is 800 - 0.25 * 800 = 600.
    EXPECT_EQ(input().touches()[0].position, glm::vec2(120, 600));
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeTouchId) {
    Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 1002, 0.2f, 0.2f);
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touches()[0].fingerId, 0);
    EXPECT_EQ(input().touches()[1].fingerId, 1);

    Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f);
    // The lifted finger gets a frame of its own, so that its id 0 is free before the next finger
    // lands.
    Frame();
    Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.0f);
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    // The list keeps the order of arrival, not of ids: 1002 still holds id 1 and comes first,
    // while 1003 reuses id 0 and comes second.
    EXPECT_EQ(input().touches()[0].fingerId, 1);
    EXPECT_EQ(input().touches()[0].position, glm::vec2(240, 800));
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input().touches()[1].fingerId, 0);
    EXPECT_EQ(input().touches()[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, GameKeysAreHeldFromDownToUpAndRepeatsAddNothing) {
    Key(SDL_KEYDOWN, SDLK_a);
    // Android's back key arrives as SDLK_AC_BACK and has to read as Escape.
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Key(SDL_KEYDOWN, SDLK_q);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(Key::A));
    EXPECT_TRUE(input().GetKeyDown(Key::Escape));
    EXPECT_EQ(input().GetAxis("Horizontal"), -1.0f);

    // A repeat must keep the key held without counting as a second press.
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

namespace {

void Push(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event PadButtonEvent(bool down, Uint8 button) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = button;
    return event;
}

// The value is SDL's signed 16-bit reading, about -32767 to 32767 for a full push either way.
SDL_Event StickEvent(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

}  // namespace

TEST_F(SdlInputTest, GamepadButtonsAndStickFeedTheGamesInput) {
    struct Case {
        Uint8 button;
        PadButton pad;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_A, PadButton::A}, Case{SDL_CONTROLLER_BUTTON_B, PadButton::B},
          Case{SDL_CONTROLLER_BUTTON_START, PadButton::Start}}) {
        Push(PadButtonEvent(true, c.button));
        Frame();
        EXPECT_TRUE(input().GetPadButtonDown(c.pad));
        // With nothing queued, the button stays held but its press is over.
        Frame();
        EXPECT_TRUE(input().GetPadButton(c.pad));
        EXPECT_FALSE(input().GetPadButtonDown(c.pad));
        Push(PadButtonEvent(false, c.button));
        Frame();
        EXPECT_FALSE(input().GetPadButton(c.pad));
    }

    // The d-pad and the stick move the ball like the arrow keys, within the axes' range.
    Push(PadButtonEvent(true, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // Up is negative in SDL, so the adapter has to flip the sign to give +1.
    Push(StickEvent(SDL_CONTROLLER_AXIS_LEFTY, -32767));
    Frame();
    EXPECT_EQ(input().GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input().GetAxis("Vertical"), 1.0f) << "SDL's stick y grows downwards";
    Push(StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -32767));
    Frame();
    // D-pad and stick each give -1; their sum of -2 is clamped to -1.
    EXPECT_EQ(input().GetAxis("Horizontal"), -1.0f) << "the sum stays within the range";
    // 3000 / 32767 is about 0.09, which falls in the dead zone and must read as exactly zero.
    Push(StickEvent(SDL_CONTROLLER_AXIS_LEFTY, 3000));
    Push(PadButtonEvent(false, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Push(StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 16384));
    Frame();
    EXPECT_EQ(input().GetAxis("Vertical"), 0.0f) << "a stick at rest is seldom at zero";
    // The d-pad has been released, so the stick alone counts: 16384 / 32767 is about 0.5.
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.5f, 0.01f);
}

TEST_F(SdlInputTest, UnpluggingAControllerLetsGoOfWhatItHeld) {
    Push(PadButtonEvent(true, SDL_CONTROLLER_BUTTON_DPAD_UP));
    Push(StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Frame();
    ASSERT_EQ(input().GetAxis("Vertical"), 1.0f);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The button and stick events above left their controller id at zero, so the release here does
    // not depend on the ids matching. No button-up or centring event follows an unplugging, so
    // without the release the ball would keep moving.
    removed.cdevice.which = 7;
    Push(removed);
    Frame();
    EXPECT_EQ(input().GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input().GetPadButton(PadButton::Up));
}

TEST_F(SdlInputTest, LosingFocusOrMinimisingIsReportedForAFrame) {
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Push(event);
        Frame();
        EXPECT_TRUE(input().focusLost()) << int(what);
        // The report must not last: a frame without a new window event clears it.
        Frame();
        EXPECT_FALSE(input().focusLost());
    }
}

TEST_F(SdlInputTest, TheMouseWheelCountsNotchesForOneFrame) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // Negative notches mean scrolling towards the user, and the sign is kept.
    event.wheel.y = -2;
    Push(event);
    Frame();
    EXPECT_EQ(input().wheel(), -2.0f);
    Frame();
    EXPECT_EQ(input().wheel(), 0.0f);
}

// A controller plugged in while the game runs (here SDL's virtual one) is opened as it arrives and drives the
// game's input; unplugged, it lets go.
TEST_F(SdlInputTest, APluggedInControllerIsOpenedAndUsable) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's gamepads come through its own API, which node has not";
#endif
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // This frame takes in the arrival event and opens the controller. SDL sends controller events
    // for opened controllers only, so the button and axis set below would otherwise go unnoticed.
    Frame();

    // Virtual values are stored now and turned into events at SDL's next joystick update, within
    // the following frame.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frame();
    EXPECT_TRUE(input().GetPadButtonDown(PadButton::A));
    EXPECT_EQ(input().GetAxis("Vertical"), 1.0f);

    // This closes the test's own handle; detaching the device is what brings the removal event.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_FALSE(input().GetPadButton(PadButton::A));
    EXPECT_EQ(input().GetAxis("Vertical"), 0.0f);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
