/*
 * Checks the path from a text script to input state. ParseInputScript must turn each verb into an
 * event, or reject the script with a message naming the line; ScriptInputSource then feeds the
 * events into Input frame by frame. The last tests drive Input directly, to fix how touch phases
 * and movement deltas behave within a frame and across BeginFrame.
 */
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

using namespace engine;
using V = ScriptEvent::Verb;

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
        "8 ad-close\n";
    ParsedScript parsed = ParseInputScript(text);
    // The error is streamed only when the check fails, so it is not read when absent.
    ASSERT_FALSE(parsed.error) << parsed.error->Describe();
    std::vector<V> verbs;
    for (const auto& e : parsed.events) verbs.push_back(e.verb);
    EXPECT_EQ(verbs, (std::vector<V>{V::MouseDown, V::MouseMove, V::MouseUp, V::TouchBegin, V::TouchMove,
                                     V::TouchEnd, V::TouchCancel, V::KeyDown, V::KeyUp, V::Click,
                                     V::DialogYes, V::DialogNo, V::AdClose}));
    EXPECT_FLOAT_EQ(parsed.events[1].position.x, 11.5f);
    EXPECT_EQ(parsed.events[2].line, 5);
    EXPECT_EQ(parsed.events[3].touchId, 3);
    EXPECT_EQ(parsed.events[7].key, Key::Space);
    EXPECT_EQ(parsed.events[9].target, "StartButton");
}

// Messages are compared whole, so their wording is part of the contract. Positions must be finite
// floats: "nan", "inf" and 1e39, which is beyond a float's range, are refused like letters. Frame
// numbers must be plain decimal, not negative, and small enough to fit. Frames may repeat from
// line to line but not go back, as the last case shows with 4 after 5.
TEST(InputScript, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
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
    };
    for (const auto& c : cases) {
        ParsedScript parsed = ParseInputScript(c.text);
        ASSERT_TRUE(parsed.error) << c.text;
        EXPECT_EQ(parsed.error->Describe(), c.error);
        // One bad line voids the whole script: in the last case the first line is good, yet no
        // event is returned.
        EXPECT_TRUE(parsed.events.empty());
    }
}

// Each frame calls BeginFrame before Apply: BeginFrame ends the one-frame button states, then
// Apply adds the events of that frame. The opposite order would wipe a press before anyone could
// read it.
TEST(InputScript, FeedsEventsFromTheirFrameOn) {
    ParsedScript parsed = ParseInputScript("0 mouse-down 5 5\n2 mouse-up 9 9\n2 key-down Left\n");
    ScriptInputSource source(parsed.events);
    Input input;
    input.BeginFrame();
    source.Apply(0, input);
    EXPECT_TRUE(input.GetMouseButtonDown());
    input.BeginFrame();
    // Frame 1 has no event, so the button is still held but no longer newly pressed.
    source.Apply(1, input);
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.GetMouseButtonDown());
    input.BeginFrame();
    source.Apply(2, input);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(9, 9));
    // The Left key went down in this same frame, and the axis is at its full -1 at once, without
    // easing in.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(source.Finished());
}

// The touch manager follows the touch in the began phase on its first frame, so a finger that lands and moves
// before the frame samples must still read as began, with the movement in its delta.
TEST(Input, TouchThatBeganThisFrameStaysBeganThroughMoves) {
    Input input;
    input.BeginFrame();
    input.TouchBegin(3, {10, 10});
    input.TouchMove(3, {12, 15});
    input.TouchMove(3, {20, 30});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(20, 30));
    // The delta runs from the landing point to the last position: (20, 30) less (10, 10), not just
    // the last step of (8, 15).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(10, 20));
    input.BeginFrame();
    // Only after the next BeginFrame may a move change the phase from Began to Moved.
    input.TouchMove(3, {21, 30});
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
}

TEST(Input, PointerArrivesAsTouchOnAndroidWithMovementSinceLastFrame) {
    Input input;
    // With this set, pointer calls produce a touch as well, so touch code can be driven by a
    // mouse.
    input.pointerAsTouch = true;
    input.BeginFrame();
    input.PointerDown({10, 10});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    input.BeginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    input.PointerMove({13, 14});
    input.PointerMove({15, 20});
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // Two moves in one frame add up: from (10, 10) at the start of the frame to (15, 20) is (5,
    // 10), where the last move alone would be (2, 6).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(5, 10));
    input.BeginFrame();
    input.PointerUp({15, 20});
    // The ended touch stays listed for the rest of its frame, so that code polling once per frame
    // can see it; the next BeginFrame removes it.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton());
}
