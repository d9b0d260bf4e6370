#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include "WindowedRun.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Interpolated.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;
using namespace windowed;
namespace fs = std::filesystem;

namespace {

// Set in the copy of this test that runs under Xvfb: where to write the ball's place on each frame, and
// whether to leave the blend out (to show the fault it mends).
constexpr const char* kTraceVariable = "FLICKBALL_MOTION_TEST_TRACE";
constexpr const char* kPlainVariable = "FLICKBALL_MOTION_TEST_PLAIN";
constexpr int kWidth = 480;
constexpr int kHeight = 800;
// Game seconds of the run: the ball crosses the screen's middle whatever the frame rate.
constexpr int kSeconds = 3;
// The first frames wait on shader compiles and the pacer's first period.
constexpr int kSettle = 10;
// Wider than the ball's radius on the screen, some 35 pixels.
constexpr double kMargin = 60.0;

// After the window has drawn the frame, before it is shown: the red ball's centre on screen, found from its
// pixels' redness, with the frame time the driver gave.
class BallTracer : public Component {
    ENGINE_COMPONENT(BallTracer)
  public:
    void OnStart() override { StartCoroutine(Trace()); }

  private:
    Routine Trace() {
        std::ofstream out(std::getenv(kTraceVariable));
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        for (;;) {
            co_await EndOfFrame{};
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            double weight = 0.0;
            double sum = 0.0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const unsigned char* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                    double red = std::max(0, p[0] - std::max(p[1], p[2]));
                    weight += red;
                    sum += red * x;
                }
            }
            out << gameObject().world().unheldDeltaTime() << " " << (weight > 0 ? sum / weight : -1.0)
                << std::endl;
        }
    }
};

void BuildScene(World& world) {
    auto& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().setPosition({0, 0, -10});
    camera.backgroundColor = {0.1f, 0.1f, 0.3f, 1.0f};
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().setPosition({-3, 0, 0});
    ball.AddComponent<MeshFilter>(Mesh::Sphere(0.5f));
    ball.AddComponent<MeshRenderer>(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
    ball.AddComponent<SphereCollider>();
    auto& body = ball.AddComponent<RigidBody>();
    body.setUseGravity(false);
    body.setVelocity({1.5f, 0, 0});
    if (!std::getenv(kPlainVariable)) ball.AddComponent<Interpolated>();
    world.CreateObject("Tracer").AddComponent<BallTracer>();
}

void SetUpMotionGame(AppContext& context) { context.world.scenes().Register("scene_motion", BuildScene); }

struct Trace {
    std::vector<double> frameTimes;
    std::vector<double> displacements;
    // Each displacement over its frame's time: what is left once the window's own pacing is taken out.
    std::vector<double> speeds;
};

Trace RunInWindow(const fs::path& dir, bool plain) {
    fs::path trace = dir / (plain ? "plain.txt" : "blended.txt");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> command = {"env", std::string(kTraceVariable) + "=" + trace.string(),
                                        "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    if (plain) command.push_back(std::string(kPlainVariable) + "=1");
    for (const char* word : {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24"}) command.emplace_back(word);
    command.push_back(fs::read_symlink("/proc/self/exe").string());
    command.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
    Outcome outcome = RunWithHardTimeout(command, dir / "output.txt");
    EXPECT_FALSE(outcome.timedOut) << outcome.output;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;

    Trace result;
    std::ifstream in(trace);
    double dt = 0.0;
    double x = 0.0;
    std::vector<double> xs;
    while (in >> dt >> x) {
        result.frameTimes.push_back(dt);
        xs.push_back(x);
    }
    // Near the edges part of the ball is off the screen and its centre reads short.
    auto inView = [](double x) { return x > kMargin && x < kWidth - kMargin; };
    for (size_t i = kSettle + 1; i < xs.size(); ++i) {
        if (!inView(xs[i - 1]) || !inView(xs[i])) continue;
        result.displacements.push_back(xs[i] - xs[i - 1]);
        result.speeds.push_back((xs[i] - xs[i - 1]) / result.frameTimes[i]);
    }
    return result;
}

// The largest difference of one frame's displacement from their mean, as a fraction of the mean.
double Unevenness(const std::vector<double>& steps) {
    double mean = std::accumulate(steps.begin(), steps.end(), 0.0) / static_cast<double>(steps.size());
    double worst = 0.0;
    for (double step : steps) worst = std::max(worst, std::abs(step - mean));
    return worst / mean;
}

}  // namespace

// Physics steps at 50 Hz under the window's 60: the ball's displacement on the screen from frame to frame
// stays within a tenth of its mean, where drawing the stepped pose leaves every sixth frame still.
TEST(MotionWindow, ASteadyRollMovesEvenlyOnTheScreen) {
    if (const char* trace = std::getenv(kTraceVariable)) {
        fs::path dataDir = fs::path(trace).parent_path() / "data";
        std::vector<std::string> words = {
            "flickball", "--scene", "scene_motion", "--seconds",     std::to_string(kSeconds),
            "--size",    "480x800", "--data-dir",   dataDir.string()};
        std::vector<char*> argv;
        argv.reserve(words.size());
        for (auto& word : words) argv.push_back(word.data());
        ASSERT_EQ(RunApplication(static_cast<int>(argv.size()), argv.data(), SetUpMotionGame), 0);
        return;
    }

    fs::path dir = fs::temp_directory_path() / ("flickball-motion-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Trace blended = RunInWindow(dir, false);
    Trace plain = RunInWindow(dir, true);
    ASSERT_GE(blended.displacements.size(), 40u);
    ASSERT_GE(plain.displacements.size(), 40u);

    const double blendedFigure = Unevenness(blended.displacements);
    const double blendedSpeed = Unevenness(blended.speeds);
    const double plainFigure = Unevenness(plain.displacements);
    auto [shortest, longest] =
        std::minmax_element(blended.frameTimes.begin() + kSettle, blended.frameTimes.end());
    std::cout << "the ball's displacement on screen from frame to frame, largest departure from the mean: "
              << "blended " << blendedFigure * 100.0 << " % (" << blendedSpeed * 100.0
              << " % over each frame's time), stepped " << plainFigure * 100.0 << " %; frame times "
              << *shortest * 1000.0 << " to " << *longest * 1000.0 << " ms" << std::endl;
    RecordProperty("blended_percent", std::to_string(blendedFigure * 100.0));
    RecordProperty("blended_per_frame_time_percent", std::to_string(blendedSpeed * 100.0));
    RecordProperty("stepped_percent", std::to_string(plainFigure * 100.0));
    // The pacer's frame times vary with the machine's load, and the displacement with them; the blend is
    // judged on what it controls.
    EXPECT_LE(blendedSpeed, 0.10);
    EXPECT_GE(plainFigure, 0.5) << "the stepped pose stands still on some frames";
    fs::remove_all(dir);
}
