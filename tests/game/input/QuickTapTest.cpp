/*
 * Covers presses and releases that arrive within one frame, which must still be seen as a start
 * followed by an end. Input shows the press at once and holds the release back until the next
 * BeginFrame. The parameterised tests push mouse, pointer and finger taps through a whole touch
 * scene and compare the recorded touch events. The others call Input directly and check phases,
 * positions, keys and event times frame by frame.
 */
#include <gtest/gtest.h>

#include "TouchScene.h"

using engine::Input;
using engine::RuntimePlatform;
using engine::Touch;
using engine::TouchPhase;

namespace {

// The touch manager's touch events, without the flick detector's.
std::vector<std::string> TouchEvents(const EventRecorder& recorder) {
    std::vector<std::string> touches;
    for (const auto& event : recorder.events) {
        // A quick tap could also trouble the flick detector, so its events are dropped to keep
        // these checks on the touch sequence.
        if (event.rfind("Flick", 0) != 0) touches.push_back(event);
    }
    return touches;
}

struct TapCase {
    const char* name;
    RuntimePlatform platform;
    // Both actions take the position alone, which lets one test body drive all three kinds of
    // input.
    std::function<void(Input&, glm::vec2)> down;
    std::function<void(Input&, glm::vec2)> up;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class QuickTap : public ::testing::TestWithParam<TapCase> {};

const TapCase kTapCases[] = {
    {"Mouse", RuntimePlatform::Desktop, [](Input& in, glm::vec2 p) { in.PointerDown(p); },
     [](Input& in, glm::vec2 p) { in.PointerUp(p); }},
    {"PointerAsTouch", RuntimePlatform::Android, [](Input& in, glm::vec2 p) { in.PointerDown(p); },
     [](Input& in, glm::vec2 p) { in.PointerUp(p); }},
    {"Finger", RuntimePlatform::Android, [](Input& in, glm::vec2 p) { in.TouchBegin(0, p); },
     [](Input& in, glm::vec2 p) { in.TouchEnd(0, p); }},
};

}  // namespace

TEST_P(QuickTap, TapWithinOneFrameGivesItsStartThenItsEnd) {
    const TapCase& c = GetParam();
    TouchScene scene(c.platform);
    scene.Step([&](Input& in) {
        c.down(in, {100, 100});
        c.up(in, {100, 100});
    });
    // The held release needs at least one further frame; the second would expose an event raised
    // twice.
    scene.Step();
    scene.Step();
    EXPECT_EQ(TouchEvents(*scene.recorder), (std::vector<std::string>{"TouchStart", "TouchEnd"}));
}

TEST_P(QuickTap, TwoTapsWithinOneFrameGiveBothInOrder) {
    const TapCase& c = GetParam();
    TouchScene scene(c.platform);
    scene.Step([&](Input& in) {
        c.down(in, {100, 100});
        c.up(in, {100, 100});
        c.down(in, {120, 100});
        c.up(in, {120, 100});
    });
    // Two taps are four phases, and the later ones have to wait, so there are frames to spare for
    // all of them.
    for (int i = 0; i < 4; ++i) scene.Step();
    EXPECT_EQ(TouchEvents(*scene.recorder),
              (std::vector<std::string>{"TouchStart", "TouchEnd", "TouchStart", "TouchEnd"}));
    ASSERT_EQ(scene.recorder->touchInputs.size(), 4u);
    // Index 2 is the second tap's start: it must have kept its own position, not the first tap's
    // 100.
    EXPECT_EQ(scene.recorder->touchInputs[2]->ScreenPosition, glm::vec3(120, 100, 0));
}

// The second tap arrives in the very frame in which the first one's held release is delivered, and
// neither may swallow the other.
TEST_P(QuickTap, TapsInConsecutiveFramesAreEachSeen) {
    const TapCase& c = GetParam();
    TouchScene scene(c.platform);
    for (int i = 0; i < 2; ++i) {
        scene.Step([&](Input& in) {
            c.down(in, {100, 100});
            c.up(in, {100, 100});
        });
    }
    for (int i = 0; i < 3; ++i) scene.Step();
    EXPECT_EQ(TouchEvents(*scene.recorder),
              (std::vector<std::string>{"TouchStart", "TouchEnd", "TouchStart", "TouchEnd"}));
}

INSTANTIATE_TEST_SUITE_P(Input, QuickTap, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The raw touch keeps the last position of the frame it began in and ends where the finger left.
TEST(QuickTapPhases, TouchThatBeginsMovesAndEndsInOneFrameEndsOnTheNext) {
    Input in;
    in.BeginFrame(0.0);
    in.TouchBegin(3, {10, 10});
    in.TouchMove(3, {14, 10});
    in.TouchEnd(3, {18, 10});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    // The move is applied within the first frame, but the end position 18 is not visible yet.
    EXPECT_EQ(in.touches()[0].position, glm::vec2(14, 10));

    in.BeginFrame(0.0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(18, 10));
    // Measured from the position last shown: 18 - 14 = 4.
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(4, 0));

    in.BeginFrame(0.0);
    // An ended touch stays for one frame and is then gone.
    EXPECT_EQ(in.touchCount(), 0);
}

// Finger 1 has a release waiting, yet finger 2's move to 55 takes effect in the same frame;
// holding back is done per finger.
TEST(QuickTapPhases, OtherFingersAreNotHeldBack) {
    Input in;
    in.BeginFrame(0.0);
    in.TouchBegin(1, {10, 10});
    in.TouchEnd(1, {10, 10});
    in.TouchBegin(2, {50, 50});
    in.TouchMove(2, {55, 50});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[1].position, glm::vec2(55, 50));
}

TEST(QuickTapPhases, MouseClickWithinOneFrameIsDownThenUp) {
    Input in;
    in.BeginFrame(0.0);
    in.MouseDown({5, 5});
    in.MouseUp({6, 6});
    // The button reads as down and held for this whole frame, though MouseUp has already been
    // called.
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
    EXPECT_FALSE(in.GetMouseButtonUp());

    in.BeginFrame(0.0);
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_FALSE(in.GetMouseButton());
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_EQ(in.mousePosition(), glm::vec2(6, 6));

    in.BeginFrame(0.0);
    EXPECT_FALSE(in.GetMouseButtonUp());
}

// The page pushes the back key's press and its release in one frame: a check for a held key must see it.
TEST(QuickTapPhases, KeyPressedAndReleasedWithinOneFrameIsHeldForThatFrame) {
    Input in;
    in.BeginFrame(0.0);
    in.SetKey(engine::Key::Escape, true);
    in.SetKey(engine::Key::Escape, false);
    // Both queries must agree: the release is kept waiting, so polling for a held key works as
    // well as polling for a fresh press.
    EXPECT_TRUE(in.GetKey(engine::Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(engine::Key::Escape));

    in.BeginFrame(0.1);
    EXPECT_FALSE(in.GetKey(engine::Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(engine::Key::Escape));

    // Pressed again before the held release took effect: the key stays down.
    in.SetKey(engine::Key::Space, true);
    in.SetKey(engine::Key::Space, false);
    // This press cancels the waiting release; if it did not, the next BeginFrame would let go of a
    // key that is down.
    in.SetKey(engine::Key::Space, true);
    in.BeginFrame(0.2);
    EXPECT_TRUE(in.GetKey(engine::Key::Space));
}

TEST(QuickTapPhases, HeldBackEventsKeepTheTimeTheyHappened) {
    Input in;
    in.BeginFrame(1.0);
    // The last argument is the event's age, so it happened at 1.0 - 0.05 = 0.95.
    in.TouchBegin(0, {1, 1}, 0.05);
    in.TouchEnd(0, {2, 1}, 0.02);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_DOUBLE_EQ(in.pointerEvents()[0].time, 0.95);

    in.BeginFrame(1.1);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].phase, TouchPhase::Ended);
    // Delivered in the frame at 1.1, but stamped 1.0 - 0.02 = 0.98, when the finger really left.
    EXPECT_DOUBLE_EQ(in.pointerEvents()[0].time, 0.98);
    // A late event may reach back past the last frame, but not past the event before it.
    in.TouchBegin(1, {1, 1}, 0.11);
    EXPECT_DOUBLE_EQ(in.pointerEvents().back().time, 0.99);
    in.TouchBegin(2, {1, 1}, 5.0);
    // An age of 5 s would mean 1.1 - 5.0 = -3.9, so the time is raised to that of the previous
    // event, 0.99, and event times never run backwards.
    EXPECT_DOUBLE_EQ(in.pointerEvents().back().time, 0.99);
}
