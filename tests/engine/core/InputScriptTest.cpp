/*
 * Parses small text scripts and checks the events or the error message that come out, then replays
 * parsed events into an Input through ScriptInputSource and reads the input state back. A replay
 * goes frame by frame: BeginFrame with the frame's time, then Apply with the frame's number, then
 * the queries. CheckFrameTimes is tried on parsed events alone, with an assumed frame length. The
 * last two tests use no script and call Input's touch and pointer methods directly.
 */
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

using namespace engine;
using V = ScriptEvent::Verb;

// Comment and blank lines make no event, so the indexes used below count events and not script
// lines.
TEST(InputScript, ParsesEveryVerb) {
    const char* text =
        "# a comment line\n"
        "\n"
        "0 mouse-down 10 20\n"
        "0 mouse-move 11.5 21\n"
        "1 mouse-up 12 22   # trailing comment\n"
        "2 touch-begin 3 1 2\n"
        "2 touch-move 3 4 5\n"
        "3 touch-end 3 6 7\n"
        "3 touch-cancel 4 8 9\n"
        "4 key-down Space\n"
        "5 key-up Escape\n"
        "6 click StartButton\n"
        "7 dialog yes\n"
        "7 dialog no\n"
        "8 ad-close\n"
        "9-0.004 pad-down Start\n"
        "9 pad-up B\n"
        "10 pad-stick -0.5 1\n"
        "11 focus-lost\n"
        "12 wheel -2\n";
    ParsedScript parsed = ParseInputScript(text);
    // A failed parse leaves the event list empty, so the test has to stop here before the fixed
    // indexes below run past its end.
    ASSERT_FALSE(parsed.error) << parsed.error->Describe();
    std::vector<V> verbs;
    for (const auto& e : parsed.events) verbs.push_back(e.verb);
    EXPECT_EQ(verbs, (std::vector<V>{V::MouseDown, V::MouseMove, V::MouseUp, V::TouchBegin, V::TouchMove,
                                     V::TouchEnd, V::TouchCancel, V::KeyDown, V::KeyUp, V::Click,
                                     V::DialogYes, V::DialogNo, V::AdClose, V::PadDown, V::PadUp, V::PadStick,
                                     V::FocusLost, V::Wheel}));
    EXPECT_FLOAT_EQ(parsed.events[1].position.x, 11.5f);
    EXPECT_EQ(parsed.events[2].line, 5);
    EXPECT_EQ(parsed.events[3].touchId, 3);
    EXPECT_EQ(parsed.events[7].key, Key::Space);
    EXPECT_EQ(parsed.events[9].target, "StartButton");
    EXPECT_EQ(parsed.events[13].button, PadButton::Start);
    // "9-0.004" means 0.004 seconds before frame 9; without the suffix, as in the next check, the
    // age is 0.
    EXPECT_DOUBLE_EQ(parsed.events[13].age, 0.004);
    EXPECT_EQ(parsed.events[14].age, 0.0);
    EXPECT_EQ(parsed.events[15].value, glm::vec2(-0.5f, 1.0f));
    // A wheel event has one number, and it travels in value.x.
    EXPECT_EQ(parsed.events[17].value.x, -2.0f);
}

TEST(InputScript, MalformedLinesNameTheirLine) {
    // Positions must be finite floats, so nan, inf and 1e39 (beyond float range) are refused. A
    // frame number takes no sign or hex prefix, and 99999999999999999999 is too large even for 64
    // bits. Frames may not go down from line to line, and within one frame an event may not be
    // older than the one above it: 3-0.02 lies before 3-0.01.
    struct Case {
        const char* text;
        // The whole message is compared, line number included, so a change of wording in the
        // parser needs the same change here.
        const char* error;
    } cases[] = {
        {"x mouse-down 1 2", "input:1: 'x' is not a frame number"},
        {"-1 mouse-down 1 2", "input:1: '-1' is not a frame number"},
        {"0 mouse-down 1 2\n\n3", "input:3: missing verb after the frame number"},
        {"0 jump", "input:1: unknown verb 'jump'"},
        {"0 mouse-down 1", "input:1: expected: FRAME VERB X Y"},
        {"0 mouse-down 1 y", "input:1: position '1 y' is not two numbers"},
        {"0 mouse-move nan 2", "input:1: position 'nan 2' is not two numbers"},
        {"0 mouse-up 1 inf", "input:1: position '1 inf' is not two numbers"},
        {"0 touch-begin 1 -infinity 2", "input:1: position '-infinity 2' is not two numbers"},
        {"0 touch-end 1 1e39 2", "input:1: position '1e39 2' is not two numbers"},
        {"0x1 mouse-down 1 2", "input:1: '0x1' is not a frame number"},
        {"99999999999999999999 mouse-down 1 2", "input:1: '99999999999999999999' is not a frame number"},
        {"0 touch-begin a 1 2", "input:1: touch id 'a' is not a number"},
        {"0 key-down Return", "input:1: unknown key 'Return'"},
        {"0 click", "input:1: expected: FRAME click OBJECT"},
        {"0 dialog maybe", "input:1: dialog answer 'maybe' is not yes or no"},
        {"0 ad-close now", "input:1: ad-close takes no arguments"},
        {"5 key-down A\n4 key-up A", "input:2: frame 4 comes after frame 5"},
        {"3-x touch-move 0 1 2", "input:1: '3-x': the seconds before the frame are not a number"},
        {"3- touch-move 0 1 2", "input:1: '3-': the seconds before the frame are not a number"},
        {"3--1 touch-move 0 1 2", "input:1: '3--1': the seconds before the frame are not a number"},
        {"3-0.01-0.01 touch-move 0 1 2",
         "input:1: '3-0.01-0.01': the seconds before the frame are not a number"},
        {"3-0.01 touch-move 0 1 2\n3-0.02 touch-move 0 1 2",
         "input:2: '3-0.02' comes before the line above it"},
        {"0 pad-down X", "input:1: unknown gamepad button 'X'"},
        {"0 pad-up", "input:1: expected: FRAME VERB BUTTON"},
        {"0 pad-stick 1.5 0", "input:1: stick '1.5 0' is not two numbers from -1 to 1"},
        {"0 pad-stick nan 0", "input:1: stick 'nan 0' is not two numbers from -1 to 1"},
        {"0 wheel up", "input:1: wheel notches 'up' is not a number"},
        {"0 focus-lost now", "input:1: focus-lost takes no arguments"},
    };
    for (const auto& c : cases) {
        ParsedScript parsed = ParseInputScript(c.text);
        // Stops before the error is dereferenced below.
        ASSERT_TRUE(parsed.error) << c.text;
        EXPECT_EQ(parsed.error->Describe(), c.error);
        EXPECT_TRUE(parsed.events.empty());
    }
}

TEST(InputScript, FeedsEventsFromTheirFrameOn) {
    ParsedScript parsed = ParseInputScript("0 mouse-down 5 5\n2 mouse-up 9 9\n2 key-down Left\n");
    ScriptInputSource source(parsed.events);
    Input input;
    input.BeginFrame(0.0);
    source.Apply(0, input);
    EXPECT_TRUE(input.GetMouseButtonDown());
    input.BeginFrame(0.0);
    // Nothing is scripted for frame 1. The button pressed in frame 0 is still held, but its "down"
    // edge lasted for that frame only.
    source.Apply(1, input);
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.GetMouseButtonDown());
    input.BeginFrame(0.0);
    source.Apply(2, input);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(9, 9));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
    // Both events of frame 2 have been handed over, so the source has none left.
    EXPECT_TRUE(source.isFinished());
}

TEST(InputScript, EventsKeepTheirTimeWithinTheFrameAndTheOtherDevicesArrive) {
    ParsedScript parsed = ParseInputScript(
        "1-0.03 touch-begin 0 5 5\n1-0.01 touch-move 0 6 5\n1 touch-move 0 7 5\n"
        "1 pad-down A\n1 pad-stick 0.5 0\n1 wheel 3\n2 key-down Up\n2 focus-lost\n");
    ASSERT_FALSE(parsed.error) << parsed.error->Describe();
    ScriptInputSource source(parsed.events);
    Input input;
    input.BeginFrame(0.05);
    // The first event belongs to frame 1, so this call has nothing to deliver.
    source.Apply(0, input);
    input.BeginFrame(0.1);
    // An event's time is the time given to BeginFrame less its age: 0.1 - 0.03 = 0.07 and 0.1 -
    // 0.01 = 0.09, while an event without an age gets 0.1 itself.
    source.Apply(1, input);
    std::vector<double> times;
    for (const PointerEvent& e : input.pointerEvents()) times.push_back(e.time);
    // Guards the indexes below, and shows that the pad and wheel lines of the same frame add no
    // pointer events.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 0.07);
    EXPECT_DOUBLE_EQ(times[1], 0.09);
    EXPECT_DOUBLE_EQ(times[2], 0.1);
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::A));
    // The stick's x value drives the same axis as the arrow keys.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input.wheel(), 3.0f);
    input.BeginFrame(0.15);
    // Losing focus releases what is held: Up, pressed just before it in this same frame, and pad
    // button A, held since frame 1.
    source.Apply(2, input);
    EXPECT_TRUE(input.focusLost());
    EXPECT_FALSE(input.GetKey(Key::Up));
    EXPECT_FALSE(input.GetPadButton(PadButton::A));
}

// An event may be seen frames after it happened (a busy page delivers late), but never before an earlier
// line.
TEST(InputScript, FrameTimesMayReachBackButNotPastTheLineAbove) {
    ParsedScript parsed = ParseInputScript("2-0.04 mouse-down 1 1\n3-0.09 mouse-move 2 2\n4 mouse-up 3 3\n");
    ASSERT_FALSE(parsed.error);
    // With 0.05 s frames the events fall at 0.10 - 0.04 = 0.06, 0.15 - 0.09 = 0.06 and 0.20 s.
    // Equal times are in order, so no error comes back.
    EXPECT_FALSE(CheckFrameTimes(parsed.events, 0.05));
    // With 0.04 s frames the second event falls at 0.12 - 0.09 = 0.03 s, before the first at 0.08
    // - 0.04 = 0.04 s. The parser accepts this script because the clash depends on the frame
    // length.
    auto early = CheckFrameTimes(parsed.events, 0.04);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->line, 2);
}

// The touch manager follows the touch in the began phase on its first frame, so a finger that lands and moves
// before the frame samples must still read as began, with the movement in its delta.
TEST(Input, TouchThatBeganThisFrameStaysBeganThroughMoves) {
    Input input;
    input.BeginFrame(0.0);
    input.TouchBegin(3, {10, 10});
    input.TouchMove(3, {12, 15});
    input.TouchMove(3, {20, 30});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(20, 30));
    // The delta runs from the landing point to the latest position, (20, 30) - (10, 10), and not
    // just over the last move.
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(10, 20));
    // Only in a new frame may a move turn the phase from Began to Moved.
    input.BeginFrame(0.0);
    input.TouchMove(3, {21, 30});
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
}

TEST(Input, PointerArrivesAsTouchOnAndroidWithMovementSinceLastFrame) {
    Input input;
    input.pointerAsTouch = true;
    input.BeginFrame(0.0);
    input.PointerDown({10, 10});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    input.BeginFrame(0.0);
    // A touch that is held but has not moved in this frame reads as Stationary until the first
    // move arrives.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    input.PointerMove({13, 14});
    input.PointerMove({15, 20});
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // Both moves add up from where the frame began, (15, 20) - (10, 10); the last move alone would
    // give (2, 6).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(5, 10));
    input.BeginFrame(0.0);
    input.PointerUp({15, 20});
    // An ended touch stays in the list for the rest of its frame, so that its end can be seen, and
    // is gone after the next BeginFrame.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    input.BeginFrame(0.0);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton());
}
