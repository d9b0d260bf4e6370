/*
 * Feeds hand-made samples straight into the flick detector and checks the events it raises, the
 * state it keeps and the measurements it writes onto the samples. A table of cases walks the state
 * machine from recognition through defeat, release and the next touch, with the tuning fields set
 * per case. Two single tests look at the sliding window and the detected latch. A second table
 * runs the same strokes in strict and forgiving mode and compares the direction each completes
 * with. Since samples bypass the scene's frame loop, the recorder holds flick events alone, and
 * its names and arguments share one index.
 */
#include <gtest/gtest.h>

#include "TouchScene.h"

namespace {

// At most one activity flag is set per sample; None leaves all three false, which the detector is
// expected to skip.
enum class Flag { None, Down, Drag, Up };

struct Sample {
    float time;
    float x;
    float y;
    Flag flag;
};

// Each call makes a new object, so a test can tell samples apart by pointer as well as by content.
std::shared_ptr<CustomInput> Make(const Sample& s) {
    auto input = std::make_shared<CustomInput>();
    input->Time = s.time;
    input->ScreenPosition = {s.x, s.y, 0.0f};
    input->IsDown = s.flag == Flag::Down;
    input->IsDrag = s.flag == Flag::Drag;
    input->IsUp = s.flag == Flag::Up;
    return input;
}

struct FlickCase {
    const char* name;
    std::vector<Sample> samples;
    // Each event as "Name first-last Direction", with the indices of its two samples.
    std::vector<std::string> events;
    // Expected number of samples still held at the end. A new touch-down empties the window first,
    // so seven samples with a touch-down at index 5 leave 2.
    size_t window;
    // Whether the last sample is still marked as flicking, which stays true when a release neither
    // completes nor defeats the flick.
    bool lastFlicking = false;
    // Index of the sample on which the flick was recognised, not of the touch-down.
    int flickStartIndex = -1;  // -1: no flick followed
    int levelingFrameCount = 5;
    // The release must be farther than this from the sample that started the flick; equal is not
    // enough.
    float minFlickDistance = 0.0f;
    // When false, a flick that was defeated blocks another start until the finger is released.
    bool continuousDetect = true;
};

// Times are multiples of 0.125 s so that the thresholds are met exactly where a case says so.
const std::vector<Sample> kUpwardSwipe = {{0.0f, 0, 0, Flag::Down},
                                          {0.125f, 0, 20, Flag::Drag},
                                          {0.25f, 0, 40, Flag::Drag},
                                          {0.375f, 0, 60, Flag::Up}};
// Start, a stop that ends the flick, a second sharp move, a release, then a new touch that moves sharply.
const std::vector<Sample> kStopAndGo = {{0.0f, 0, 0, Flag::Down},   {0.125f, 0, 20, Flag::Drag},
                                        {0.25f, 0, 0, Flag::Drag},  {0.375f, 0, 150, Flag::Drag},
                                        {0.5f, 0, 180, Flag::Up},   {0.625f, 0, 400, Flag::Down},
                                        {0.75f, 0, 440, Flag::Drag}};
// Released where the flick was recognised while still fast; the next touch carries the flick on.
const std::vector<Sample> kReleaseOnStart = {
    {0.0f, 0, 0, Flag::Down}, {0.125f, 0, 40, Flag::Drag}, {0.25f, 0, 40, Flag::Up}};

// Takes the first list by value, so the shared constant it is called with stays unchanged.
std::vector<Sample> Then(std::vector<Sample> first, const std::vector<Sample>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Speed is distance from the oldest sample in the window over the time since it, and acceleration
// divides by that time again. So 15.625 px in 0.125 s is 125 px/s and exactly 1000 px/s², which
// does not start, while 20 px gives 1280 and does. A release 25 px away after 0.25 s is at 100
// px/s, which ends the flick without completing it. With a minimum distance of 40, the swipe
// recognised at 20 px and released at 60 px has moved exactly 40 and keeps flicking. In the
// sideways case the last step (40, 10) decides Right, though the whole stroke points up.
const FlickCase kCases[] = {
    {.name = "StartContinueComplete",
     .samples = kUpwardSwipe,
     .events = {"FlickStart 0-1 Up", "FlickComplete 2-3 Up"},
     .window = 4},
    {.name = "AccelerationAtThresholdDoesNotStart",
     .samples = {{0.0f, 0, 0, Flag::Down}, {0.125f, 0, 15.625f, Flag::Drag}},
     .window = 2},
    {.name = "ReleaseAtDefeatSpeedEndsWithoutCompletion",
     .samples = {{0.0f, 0, 0, Flag::Down}, {0.125f, 0, 20, Flag::Drag}, {0.25f, 0, 25, Flag::Up}},
     .events = {"FlickStart 0-1 Up"},
     .window = 3},
    {.name = "ReleaseAtStartPositionKeepsFlicking",
     .samples = kReleaseOnStart,
     .events = {"FlickStart 0-1 Up"},
     .window = 3,
     .lastFlicking = true,
     .flickStartIndex = 1},
    {.name = "NextTouchStartsAfresh",
     .samples = Then(kReleaseOnStart, {{0.375f, 0, 200, Flag::Down}, {0.5f, 0, 260, Flag::Up}}),
     .events = {"FlickStart 0-1 Up", "FlickStart 3-4 Up"},
     .window = 2,
     .lastFlicking = true,
     .flickStartIndex = 4},
    {.name = "ReleaseWithinMinFlickDistanceKeepsFlicking",
     .samples = kUpwardSwipe,
     .events = {"FlickStart 0-1 Up"},
     .window = 4,
     .lastFlicking = true,
     .flickStartIndex = 1,
     .minFlickDistance = 40.0f},
    {.name = "ContinuousDetectStartsAgainAfterDefeat",
     .samples = kStopAndGo,
     .events = {"FlickStart 0-1 Up", "FlickStart 0-3 Up", "FlickComplete 3-4 Up", "FlickStart 5-6 Up"},
     .window = 2,
     .lastFlicking = true,
     .flickStartIndex = 6},
    {.name = "NoContinuousDetectWaitsForRelease",
     .samples = kStopAndGo,
     .events = {"FlickStart 0-1 Up", "FlickStart 5-6 Up"},
     .window = 2,
     .lastFlicking = true,
     .flickStartIndex = 6,
     .continuousDetect = false},
    {.name = "LevelingFrameCountZeroNeverStarts",
     .samples = kUpwardSwipe,
     .window = 0,
     .levelingFrameCount = 0},
    {.name = "NegativeLevelingFrameCountActsAsZero",
     .samples = kUpwardSwipe,
     .window = 0,
     .levelingFrameCount = -3},
    {.name = "QuickTouchFarFromTheLastOneIsNotMeasuredAgainstIt",
     .samples = {{0.0f, 0, 0, Flag::Down}, {0.125f, 0, 0, Flag::Up}, {0.25f, 0, 200, Flag::Down}},
     .window = 1},
    {.name = "TouchAfterLongPauseDoesNotStart",
     .samples = {{0.0f, 0, 0, Flag::Down}, {0.125f, 0, 0, Flag::Up}, {10.0f, 0, 200, Flag::Down}},
     .window = 1},
    {.name = "StartOnReleaseIsNotCompletedByItself",
     .samples = {{0.0f, 0, 0, Flag::Down}, {0.125f, 0, 20, Flag::Up}},
     .events = {"FlickStart 0-1 Up"},
     .window = 2,
     .lastFlicking = true,
     .flickStartIndex = 1},
    {.name = "CompletionFollowsTheLastMovement",
     .samples = {{0.0f, 0, 0, Flag::Down},
                 {0.125f, 0, 30, Flag::Drag},
                 {0.25f, 0, 60, Flag::Drag},
                 {0.375f, 40, 70, Flag::Up}},
     .events = {"FlickStart 0-1 Up", "FlickComplete 2-3 Right"},
     .window = 4},
    {.name = "SamplesWithoutActivityAreIgnored",
     .samples = {{0.0f, 0, 0, Flag::Down}, {0.125f, 0, 500, Flag::None}, {0.25f, 0, 20, Flag::Drag}},
     .window = 2},
};

void PrintTo(const FlickCase& c, std::ostream* os) { *os << c.name; }

class FlickDetectorCases : public ::testing::TestWithParam<FlickCase> {};

}  // namespace

TEST_P(FlickDetectorCases, FollowsTheStateMachine) {
    const FlickCase& c = GetParam();
    TouchScene scene;
    FlickDetector& flick = *scene.flick;
    // Set before the first sample, because the window and thresholds are applied as samples
    // arrive.
    flick.LevelingFrameCount = c.levelingFrameCount;
    flick.MinFlickDistance = c.minFlickDistance;
    flick.ContinuousDetect = c.continuousDetect;
    std::vector<std::shared_ptr<CustomInput>> inputs;
    for (const Sample& s : c.samples) {
        inputs.push_back(Make(s));
        flick.Enqueue(inputs.back());
    }
    // Finds a sample by pointer identity, so the events must carry the very objects that were
    // enqueued. One that is not among them gives the list's size, which matches no expected event.
    auto index = [&](const std::shared_ptr<CustomInput>& input) {
        return std::to_string(std::find(inputs.begin(), inputs.end(), input) - inputs.begin());
    };
    std::vector<std::string> events;
    const auto& names = scene.recorder->events;
    for (size_t i = 0; i < names.size(); ++i) {
        // The shared index holds as long as nothing but flick events is recorded, which is why the
        // samples go to the detector directly.
        const FlickEventArgs& e = scene.recorder->flicks[i];
        std::string name = names[i].substr(0, names[i].find(' '));
        events.push_back(name + " " + index(e.StartInput()) + "-" + index(e.EndInput()) + " " +
                         std::string(ToString(e.Direction())));
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(inputs.back()->IsFlicking, c.lastFlicking);
    // Tested separately because -1 stands for a null start sample and must not be used as an
    // index.
    if (c.flickStartIndex < 0) {
        EXPECT_EQ(flick.FlickStartInput, nullptr);
    } else {
        EXPECT_EQ(flick.FlickStartInput, inputs[static_cast<size_t>(c.flickStartIndex)]);
    }
    EXPECT_EQ(flick.pastInputs.size(), c.window);
}

INSTANTIATE_TEST_SUITE_P(FlickDetector, FlickDetectorCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With 30 px covered between the first and third samples in 0.25 s, the speed is 120 px/s;
// measuring from the second sample would give 10 px in 0.125 s, or 80 px/s.
TEST(FlickDetector, MeasuresEachSampleAgainstTheOldestOfTheWindow) {
    TouchScene scene;
    FlickDetector& flick = *scene.flick;
    auto first = Make({0.0f, 10, 10, Flag::Down});
    auto second = Make({0.125f, 10, 30, Flag::Drag});
    auto third = Make({0.25f, 10, 40, Flag::Drag});
    for (const auto& input : {first, second, third}) flick.Enqueue(input);

    // The first sample is its own oldest, hence no distance and no time.
    EXPECT_EQ(first->MovedDistance, glm::vec3(0.0f));
    EXPECT_EQ(first->LevelingTime, 0.0f);
    EXPECT_EQ(third->MovedDistance, glm::vec3(0, 30, 0));
    EXPECT_EQ(third->LevelingTime, 0.25f);
    // The oldest sample's own speed is zero: it was measured over no time.
    EXPECT_EQ(third->LevelingOriginSpeedVector, glm::vec3(0.0f));
    EXPECT_EQ(third->SpeedVector(), glm::vec3(0, 120, 0));
}

// The drag reaches 1280 px/s² and sets the latch; the release has to clear it even though it also
// completes the flick.
TEST(FlickDetector, ReleaseClearsTheDetectedLatch) {
    TouchScene scene;
    FlickDetector& flick = *scene.flick;
    flick.Enqueue(Make({0.0f, 0, 0, Flag::Down}));
    flick.Enqueue(Make({0.125f, 0, 20, Flag::Drag}));
    EXPECT_TRUE(flick.IsDetected);
    flick.Enqueue(Make({0.25f, 0, 40, Flag::Up}));
    EXPECT_FALSE(flick.IsDetected);
}

namespace {

struct ModeCase {
    const char* name;
    std::vector<Sample> samples;
    // Expected result as text: a direction name or "none".
    const char* strict;
    const char* forgiving;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// A mouse at 60 frames per second: a fast upward stroke, then what the hand does before letting go.
constexpr float kFrame = 1.0f / 60.0f;
// The common part moves 30 px per frame, about 1800 px/s, up to frame 3, so each ending begins at
// frame 4 and 90 px up.
std::vector<Sample> Stroke(std::vector<Sample> ending) {
    std::vector<Sample> samples = {{0.0f, 0, 0, Flag::Down},
                                   {kFrame, 0, 30, Flag::Drag},
                                   {2 * kFrame, 0, 60, Flag::Drag},
                                   {3 * kFrame, 0, 90, Flag::Drag}};
    samples.insert(samples.end(), ending.begin(), ending.end());
    return samples;
}

// What each mode completes: the completion's direction, or "none" for no completion.
const ModeCase kModeCases[] = {
    {"ReleasedWhileMoving", Stroke({{4 * kFrame, 0, 120, Flag::Up}}), "Up", "Up"},
    // A touch screen reports the lift where it last saw the finger.
    {"ReleasedInPlaceRightAfterTheLastMove", Stroke({{4 * kFrame, 0, 90, Flag::Up}}), "Up", "Up"},
    {"RestsOneFrameBeforeRelease", Stroke({{4 * kFrame, 0, 90, Flag::Drag}, {5 * kFrame, 0, 90, Flag::Up}}),
     "none", "Up"},
    {"RestsLongerThanForgivingAllows",
     Stroke({{4 * kFrame, 0, 90, Flag::Drag},
             {5 * kFrame, 0, 90, Flag::Drag},
             {6 * kFrame, 0, 90, Flag::Drag},
             {7 * kFrame, 0, 90, Flag::Up}}),
     "none", "none"},
    {"SidewaysLastStrokeCountsSideways",
     Stroke({{4 * kFrame, 40, 95, Flag::Drag}, {5 * kFrame, 80, 95, Flag::Up}}), "Right", "Right"},
};

class FlickModeCases : public ::testing::TestWithParam<ModeCase> {
  protected:
    // The test finishes in forgiving mode, and the mode is static, so it has to be put back.
    void TearDown() override { FlickDetector::mode = FlickDetector::Mode::Strict; }
};

std::string Completion(const std::vector<Sample>& samples, FlickDetector::Mode mode) {
    // Set before any sample is fed; the scene is new for each call, so no window or latch carries
    // over from the other mode.
    FlickDetector::mode = mode;
    TouchScene scene;
    for (const Sample& s : samples) scene.flick->Enqueue(Make(s));
    const auto& names = scene.recorder->events;
    for (size_t i = 0; i < names.size(); ++i) {
        // The first completion decides the result; flick starts are passed over.
        if (names[i].rfind("FlickComplete", 0) == 0)
            return std::string(ToString(scene.recorder->flicks[i].Direction()));
    }
    return "none";
}

}  // namespace

// The rest runs from the last move at frame 3 to the lift. A lift at frame 4 passes in both modes,
// one at frame 5 is about 33 ms late and passes in forgiving mode alone, and one at frame 7 is
// about 67 ms late and fails in both.
TEST_P(FlickModeCases, StrictWantsTheFingerMovingAtTheReleaseAndForgivingLetsAShortRestPass) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(Completion(c.samples, FlickDetector::Mode::Strict), c.strict);
    EXPECT_EQ(Completion(c.samples, FlickDetector::Mode::Forgiving), c.forgiving);
}

INSTANTIATE_TEST_SUITE_P(FlickDetector, FlickModeCases, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });
