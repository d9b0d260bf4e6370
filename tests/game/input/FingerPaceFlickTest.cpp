/*
 * Generates finger strokes in continuous time, samples them at several frame rates and checks
 * which ones complete a flick. The strokes become input script text, the script is parsed and
 * applied frame by frame to a touch scene, and the recorded completions are then matched to the
 * strokes by time. One test wants natural flicks to register, the other wants taps and rested
 * strokes to stay quiet unless the mode lets them pass. The detector's mode is static state shared
 * by all scenes, so it is set before each run and put back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "TouchScene.h"
#include "platform/input/InputScript.h"

using Direction = FlickEventArgs::Direction4;

namespace {

// Independent of the frame time on purpose: at 15 fps about four moves share one frame, while at
// 120 fps some frames get none.
constexpr double kMoveEvery = 0.016;

// One stroke as a finger makes it: a touch-down, a move every 16 ms, and a lift.
struct Stroke {
    double start;
    std::vector<glm::vec2> path;  // the touch-down, then each move
    double lift;                  // seconds after the last move
    glm::vec2 liftAt;
    Direction expected;  // None: must not push
};

struct Timed {
    double time;
    std::string verb;
    glm::vec2 at;
};

// Natural flicks: 100 to 250 ms, 60 to 400 px, within 30 degrees of one of the four directions, speeding up
// and lifted while still moving, sometimes where the last move was reported (as touch screens do).
std::vector<Stroke> NaturalFlicks(int count, uint32_t seed) {
    // A fixed seed gives the same strokes for each frame rate, mode and device, so the cases
    // differ in sampling alone.
    std::mt19937 random(seed);
    // Scales the raw generator output by hand, because the standard leaves the results of its own
    // distributions to each library.
    auto uniform = [&](double from, double to) {
        return from + (to - from) * static_cast<double>(random() - std::mt19937::min()) /
                          static_cast<double>(std::mt19937::max() - std::mt19937::min());
    };
    std::vector<Stroke> strokes;
    double t = 1.0;
    for (int i = 0; i < count; ++i) {
        const int quarter = static_cast<int>(random() % 4);
        // Thirty degrees to either side leaves 15 degrees to the nearest diagonal, so the expected
        // direction is never in doubt.
        const double angle = quarter * M_PI / 2.0 + uniform(-M_PI / 6.0, M_PI / 6.0);
        const glm::vec2 along(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        const double length = uniform(60.0, 400.0);
        // Between 6 and 16 moves: 0.1 / 0.016 is 6.25 and 0.25 / 0.016 is 15.6, each rounded to
        // the nearest whole move.
        const int moves = static_cast<int>(std::lround(uniform(0.1, 0.25) / kMoveEvery));
        const glm::vec2 from = glm::vec2(240.0f, 400.0f) - along * static_cast<float>(length / 2.0);
        Stroke stroke{t + uniform(0.0, kMoveEvery), {}, uniform(0.002, kMoveEvery), {}, Direction::None};
        // Maps the fraction s of the stroke's time to a position. Half the time covers (0.5 +
        // 0.25) / 2 = 37.5% of the length, and the speed at the end is three times that at the
        // start.
        auto at = [&](double s) { return from + along * static_cast<float>(length * (s + s * s) / 2.0); };
        for (int k = 0; k <= moves; ++k) stroke.path.push_back(at(static_cast<double>(k) / moves));
        // Past s = 1 the same curve carries on, so this lift lies where a finger that kept
        // accelerating would be after the extra seconds.
        stroke.liftAt = random() % 2 ? stroke.path.back() : at(1.0 + stroke.lift / (moves * kMoveEvery));
        // Screen y grows upward: a quarter turn is Up, then Left.
        constexpr Direction kByQuarter[] = {Direction::Right, Direction::Up, Direction::Left,
                                            Direction::Down};
        stroke.expected = kByQuarter[quarter];
        strokes.push_back(stroke);
        // A stroke lasts less than 0.3 s, so steps of at least 0.5 s keep strokes apart and their
        // events in time order.
        t += uniform(0.5, 1.0);
    }
    return strokes;
}

// The stroke as input script lines at a fixed frame time, each event in the frame that first sees it.
std::string Script(const std::vector<Stroke>& strokes, double dt, bool touch) {
    std::vector<Timed> events;
    for (const Stroke& s : strokes) {
        for (size_t k = 0; k < s.path.size(); ++k) {
            events.push_back(
                {s.start + kMoveEvery * static_cast<double>(k), k == 0 ? "down" : "move", s.path[k]});
        }
        events.push_back(
            {s.start + kMoveEvery * static_cast<double>(s.path.size() - 1) + s.lift, "up", s.liftAt});
    }
    std::ostringstream out;
    for (const Timed& e : events) {
        // Rounds up to the first frame at or after the event: at 60 fps, time 1.01 is 60.6 frames
        // and goes to frame 61. The small subtraction keeps an event that falls on a frame from
        // slipping to the next one through rounding.
        const auto frame = static_cast<int64_t>(std::ceil(e.time / dt - 1e-9));
        // How long before its frame the event happened, 61/60 - 1.01 = 0.0067 s in that example.
        // It is written after the frame number so that the real spacing of moves survives a low
        // frame rate.
        const double age = static_cast<double>(frame) * dt - e.time;
        out << frame;
        if (age > 1e-9) out << "-" << age;
        out << (touch ? " touch-" : " mouse-")
            << (touch && e.verb == "down" ? "begin"
                : e.verb == "up" && touch ? "end"
                                          : e.verb);
        out << (touch ? " 0 " : " ") << e.at.x << " " << e.at.y << "\n";
    }
    return out.str();
}

struct Result {
    int registered = 0;
    int wrong = 0;
};

// Plays the strokes through the input script, the touch manager and its detectors; a stroke is registered
// when exactly one completion of the expected direction falls within it.
Result Play(const std::vector<Stroke>& strokes, double dt, FlickDetector::Mode mode, bool touch) {
    // Static, so it outlives this call; the fixture's TearDown restores it.
    FlickDetector::mode = mode;
    TouchScene scene(touch ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
    scene.dt = dt;
    engine::ParsedScript parsed = engine::ParseInputScript(Script(strokes, dt, touch));
    EXPECT_FALSE(parsed.error) << parsed.error->Describe();
    EXPECT_FALSE(engine::CheckFrameTimes(parsed.events, dt));
    engine::ScriptInputSource script(parsed.events);
    // Leaves a full second after the last touch-down for its lift and completion to come through.
    const double end = strokes.back().start + 1.0;
    while (scene.t.world.time() < end) {
        scene.Step([&](engine::Input& in) { script.Apply(scene.t.world.frameCount(), in); });
    }
    Result result;
    for (const Stroke& s : strokes) {
        const double until = s.start + 0.5;
        int completions = 0;
        bool right = true;
        // Index into the recorded flicks, which have no entry for plain touch events. It must
        // advance on each flick event, starts included, or the names and arguments would drift
        // apart.
        size_t flick = 0;
        for (const std::string& name : scene.recorder->events) {
            if (name.rfind("Flick", 0) != 0) continue;
            const FlickEventArgs& e = scene.recorder->flicks[flick++];
            if (name.rfind("FlickComplete", 0) != 0) continue;
            const double at = e.EndInput()->Time;
            // Matches by the time of the completing sample, with a little slack for rounding, and
            // so gives each completion to the stroke it ended.
            if (at < s.start - 1e-4 || at > until) continue;
            ++completions;
            right = right && e.Direction() == s.expected;
        }
        if (s.expected == Direction::None) {
            // Here each completion is an error, and a stroke without one adds to neither count.
            result.wrong += completions;
        } else if (completions == 1 && right) {
            ++result.registered;
        } else {
            // A missing completion, a second one and a wrong direction each land here, counting
            // once per stroke.
            ++result.wrong;
        }
    }
    return result;
}

struct PaceCase {
    double fps;
    FlickDetector::Mode mode;
    bool touch;
};

void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.fps << " fps " << (c.mode == FlickDetector::Mode::Strict ? "strict" : "forgiving")
        << (c.touch ? " touch" : " mouse");
}

class FingerPace : public ::testing::TestWithParam<PaceCase> {
  protected:
    // The mode would otherwise leak into whichever test runs next in the process.
    void TearDown() override { FlickDetector::mode = FlickDetector::Mode::Strict; }
};

std::vector<PaceCase> AllPaces() {
    std::vector<PaceCase> cases;
    for (double fps : {15.0, 20.0, 30.0, 60.0, 120.0}) {
        for (auto mode : {FlickDetector::Mode::Strict, FlickDetector::Mode::Forgiving}) {
            for (bool touch : {true, false}) cases.push_back({fps, mode, touch});
        }
    }
    return cases;
}

}  // namespace

TEST_P(FingerPace, NaturalFlicksRegisterWithTheirDirectionAtAnyFrameRate) {
    const PaceCase& c = GetParam();
    const std::vector<Stroke> strokes = NaturalFlicks(60, 22);
    Result result = Play(strokes, 1.0 / c.fps, c.mode, c.touch);
    const double rate = static_cast<double>(result.registered) / static_cast<double>(strokes.size());
    // At least 57 of the 60 strokes must register.
    EXPECT_GE(rate, 0.95) << result.registered << "/" << strokes.size() << ", " << result.wrong << " wrong";
}

TEST_P(FingerPace, TapsAndRestedStrokesPushOnlyAsTheModeAllows) {
    const PaceCase& c = GetParam();
    std::vector<Stroke> strokes;
    // Taps, still or with a pixel of jitter, then strokes that rest 100 ms (both modes refuse) and 40 ms
    // (forgiving lets it pass) before the lift.
    const glm::vec2 centre(240, 400);
    for (int i = 0; i < 4; ++i) {
        const double t = 1.0 + i * 0.7;
        // Odd taps shift by one pixel, even ones stay still; the lift follows 60, 80, 100 or 120
        // ms after that move.
        std::vector<glm::vec2> tap = {centre, centre + glm::vec2(static_cast<float>(i % 2), 0.0f)};
        strokes.push_back({t, tap, 0.06 + 0.02 * i, tap.back(), Direction::None});
    }
    for (double rest : {0.1, 0.04}) {
        for (int i = 0; i < 4; ++i) {
            // The extra milliseconds make strokes start at different points within a frame, so a
            // rest is not measured at one alignment alone.
            const double t = strokes.back().start + 0.7 + 0.003 * i;
            std::vector<glm::vec2> path;
            for (int k = 0; k <= 8; ++k)
                path.push_back(centre + glm::vec2(0.0f, 25.0f * static_cast<float>(k)));
            // The final count of 4 relies on the limit lying above 0.04 s and not above 0.1 s.
            const bool pushes =
                rest < FlickDetector::kForgivingRest && c.mode == FlickDetector::Mode::Forgiving;
            strokes.push_back({t, path, rest, path.back(), pushes ? Direction::Up : Direction::None});
        }
    }
    Result result = Play(strokes, 1.0 / c.fps, c.mode, c.touch);
    EXPECT_EQ(result.wrong, 0);
    const bool forgiving = c.mode == FlickDetector::Mode::Forgiving;
    // Forgiving registers the four 40 ms rests. In strict mode no stroke expects a push, so any
    // completion would have shown up as wrong above.
    EXPECT_EQ(result.registered, forgiving ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(FlickDetector, FingerPace, ::testing::ValuesIn(AllPaces()), [](const auto& info) {
    const PaceCase& c = info.param;
    return std::to_string(static_cast<int>(c.fps)) + "fps" +
           (c.mode == FlickDetector::Mode::Strict ? "Strict" : "Forgiving") + (c.touch ? "Touch" : "Mouse");
});
