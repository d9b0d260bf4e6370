/*
 * Checks a rendered frame by its pixels. The first test starts this same test binary again under
 * Xvfb with a screenshot path in the environment; that second process renders the scene and saves
 * a PNG, and the first one loads it and samples colours. Expected pixel places come from the
 * constants the scene is built from, put through CanvasToImage and WorldToImage, so scene and
 * checks have to change together. The second test calls the application in its own process with no
 * display and expects a short failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "TestWorld.h"
#include "WindowedRun.h"
#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

using namespace engine;
using namespace windowed;
namespace fs = std::filesystem;

namespace {

// Set in the copy of this test that runs under Xvfb: where to write the screenshot.
constexpr const char* kScreenshotVariable = "FLICKBALL_RENDER_TEST_SCREENSHOT";
constexpr int kWidth = 480;
constexpr int kHeight = 800;

// The shape colours each have one or two channels at 0.9 and the rest at 0.1, so the checks can
// tell them apart by channel ratios that hold at different light levels.
const glm::vec4 kBackground{0.1f, 0.1f, 0.3f, 1.0f};
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.9f, 0.1f, 1.0f};
const glm::vec4 kYellow{0.9f, 0.9f, 0.1f, 1.0f};
const glm::vec3 kSpherePosition{-1.2f, 0.0f, 0.0f};
constexpr float kSphereRadius = 0.5f;
// A plate across the sphere's lower half, its face towards the camera half a radius in front of the centre:
// the middle of the sphere stands out in front of it, the rim stays behind it.
constexpr float kPlateFace = -0.25f;
// Plate heights and depths are relative to the sphere's centre. The top edge at -0.15 leaves the
// sphere's widest row and its whole upper half uncovered for the outline checks.
constexpr float kPlateTop = -0.15f;
const glm::vec3 kBoxPosition{1.2f, 0.0f, 0.0f};
const glm::vec3 kCameraPosition{0.0f, 0.0f, -6.0f};
// Labels in design pixels from the canvas centre, y up.
const glm::vec2 kLatinLabel{0.0f, 300.0f};
const glm::vec2 kJapaneseLabel{0.0f, -300.0f};
constexpr float kLabelSize = 48.0f;
const glm::vec2 kButtonPosition{0.0f, -150.0f};
const glm::vec2 kButtonSize{200.0f, 60.0f};

// Runs inside the application as the scene's builder. The names given to objects matter here
// because Find looks two of them up again below.
void BuildScene(World& world) {
    auto& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().setPosition(kCameraPosition);
    camera.backgroundColor = kBackground;
    world.CreateObject("Directional Light")
        .AddComponent<Light>()
        .transform()
        .setLocalEulerAngles({30, 30, 0});

    auto shape = [&](const char* name, std::shared_ptr<const Mesh> mesh, glm::vec3 at, glm::vec4 color) {
        auto& object = world.CreateObject(name);
        object.transform().setPosition(at);
        object.AddComponent<MeshFilter>().mesh = std::move(mesh);
        object.AddComponent<MeshRenderer>(color);
    };
    shape("Ball", Mesh::Sphere(kSphereRadius), kSpherePosition, kRed);
    constexpr float kPlateDepth = 0.1f;
    // The offsets turn face and top edge into a box centre: y is -0.15 - 0.5 = -0.65 for a plate
    // 1.0 high, z is -0.25 + 0.05 = -0.2 for one 0.1 deep, which puts the near face back at -0.25.
    shape("Plate", Mesh::Box({1.2f, 1.0f, kPlateDepth}),
          kSpherePosition + glm::vec3(0.0f, kPlateTop - 0.5f, kPlateFace + kPlateDepth * 0.5f), kYellow);
    shape("Box", Mesh::Box({1, 1, 1}), kBoxPosition, kGreen);
    // Turning the box about its own centre keeps it over the projected point that the test
    // samples.
    world.Find("Box")->transform().setLocalEulerAngles({20, 30, 0});
    // A red shape on a layer the camera leaves out must not show.
    shape("Hidden", Mesh::Box({3, 3, 3}), {0, 0, 3}, kRed);
    world.Find("Hidden")->setLayer(8);
    // All layers but number 8 stay in the mask. If the hidden box were drawn, it would cover the
    // middle of the image, where the test looks for background.
    camera.cullingMask = ~(1u << 8);

    auto& canvas = Canvas::Create(world);
    auto label = [&](const char* name, const char* text, glm::vec2 at) {
        auto& object = world.CreateObject(name, &canvas);
        object.transform().setLocalPosition({at, 0});
        object.AddComponent<TextLabel>(text, kLabelSize);
    };
    label("Latin", "Flick", kLatinLabel);
    label("Japanese", "ボール…", kJapaneseLabel);
    auto& button = world.CreateObject("StartButton", &canvas);
    button.transform().setLocalPosition({kButtonPosition, 0});
    button.AddComponent<Button>("スタート", canvas.ref(), "StartPressed").size = kButtonSize;
}

// The registered name has to match the --scene argument that both tests pass.
void SetUpRenderGame(AppContext& context) { context.world.scenes().Register("scene_render", BuildScene); }

// Where a design point of the canvas lands in the screenshot (rows from the top).
glm::vec2 CanvasToImage(glm::vec2 design) {
    // With the height at 800 the scale is 1, so the Latin label at design (0, 300) lands at pixel
    // (240, 100); y changes sign because image rows count downwards.
    float scale = static_cast<float>(kHeight) / 800.0f;
    return {kWidth * 0.5f + design.x * scale, kHeight * 0.5f - design.y * scale};
}

// Where a world point lands in the screenshot, through the same camera as the scene's.
glm::vec2 WorldToImage(glm::vec3 point) {
    // A world of its own, since the rendered one lived in another process. Screen size and camera
    // position repeat the scene's; a change to the scene camera's angle or lens would have to be
    // repeated here as well.
    TestWorld t;
    t.world.screenWidth = kWidth;
    t.world.screenHeight = kHeight;
    auto& camera = t.world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().setPosition(kCameraPosition);
    // Dividing by w gives coordinates from -1 to 1 across the image. The world origin lies on the
    // camera's axis, so it comes out as (0, 0) and maps to pixel (240, 400).
    glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(point, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * kWidth, (1.0f - ndc.y) * 0.5f * kHeight};
}

bool IsBackground(glm::u8vec3 p) {
    // The background works out at about (26, 26, 77) in bytes; each channel may be off by 2 to
    // allow for rounding.
    glm::ivec3 expected = glm::ivec3(glm::vec3(kBackground) * 255.0f + 0.5f);
    glm::ivec3 d = glm::abs(glm::ivec3(p) - expected);
    return d.r <= 2 && d.g <= 2 && d.b <= 2;
}

// Bright, nearly grey pixels: the white text.
bool IsInk(glm::u8vec3 p) { return p.r > 160 && p.g > 160 && p.b > 160; }
// The background passes this too, so it tells a caption apart only within the button's face.
bool IsDark(glm::u8vec3 p) { return p.r < 90 && p.g < 90 && p.b < 90; }

}  // namespace

TEST(WindowedRender, DrawsLitShapesAndLabelsWhereTheyAre) {
    // The variable is set only in the started copy. That copy renders five frames, writes the
    // screenshot and returns; a failed ASSERT here reaches the first process as a non-zero exit
    // code.
    if (const char* screenshot = std::getenv(kScreenshotVariable)) {
        fs::path dataDir = fs::path(screenshot).parent_path() / "data";
        std::vector<std::string> words = {
            "flickball", "--scene",    "scene_render",   "--frames",     "5",       "--size",
            "480x800",   "--data-dir", dataDir.string(), "--screenshot", screenshot};
        std::vector<char*> argv;
        // The argv pointers point into the strings of words, so words has to stay unchanged until
        // RunApplication returns.
        argv.reserve(words.size());
        for (auto& word : words) argv.push_back(word.data());
        ASSERT_EQ(RunApplication(static_cast<int>(argv.size()), argv.data(), SetUpRenderGame), 0);
        return;
    }

    // The process id keeps test runs at the same time apart; a leftover directory from an earlier
    // process with the same id is removed first, so an old screenshot can't be read as the new
    // one.
    fs::path dir = fs::temp_directory_path() / ("flickball-render-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path screenshot = dir / "frame.png";
    // The filter is built from the running test's own name, so the copy runs just this test and a
    // renamed test still finds itself.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> command = {"env",
                                        std::string(kScreenshotVariable) + "=" + screenshot.string(),
                                        "SDL_VIDEODRIVER=x11",
                                        "SDL_AUDIODRIVER=dummy",
                                        "xvfb-run",
                                        "-a",
                                        "-s",
                                        "-screen 0 1024x1024x24",
                                        fs::read_symlink("/proc/self/exe").string(),
                                        filter};
    // The screen asked of Xvfb, 1024x1024 at 24 bits, has room for the whole 480x800 window.
    // /proc/self/exe names the running binary whatever the working directory is.
    Outcome outcome = RunWithHardTimeout(command, dir / "output.txt");
    ASSERT_FALSE(outcome.timedOut) << outcome.output;
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;

    Image image = LoadPng(screenshot);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // A frame that was merely cleared, or drawn in flat colours, would hold just a handful of
    // different values.
    std::set<std::tuple<int, int, int>> colours;
    for (auto p : image.pixels) colours.emplace(p.r, p.g, p.b);
    EXPECT_GT(colours.size(), 50u) << "a lit scene shows shades";

    // The lit sides of the shapes, in their colours; the layer-masked box in between stays unseen.
    glm::ivec2 sphere = WorldToImage(kSpherePosition);
    glm::u8vec3 s = image.At(sphere.x, sphere.y);
    // Comparing red with twice the other channels tests the hue and leaves the brightness open,
    // which depends on the light.
    EXPECT_GT(s.r, 2 * std::max(s.g, s.b))
        << "sphere centre " << int(s.r) << "," << int(s.g) << "," << int(s.b);
    // Round to its outline, from any number of facets: inside and outside the silhouette by 3 pixels.
    float distance = -kCameraPosition.z;
    // The tangent cone of the sphere gives its radius on screen: tan(asin(0.5 / 6)) * 400 / tan(30
    // degrees) is about 57.9 pixels. The 30 degrees are half the camera's vertical field of view.
    float outline =
        std::tan(std::asin(kSphereRadius / distance)) * (kHeight * 0.5f) / std::tan(glm::radians(30.0f));
    // Right, left, up and up-right, with negative y pointing up in the image. Downward directions
    // are left out because the plate covers that part of the rim.
    for (glm::vec2 way :
         {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, -1), glm::vec2(0.7071f, -0.7071f)}) {
        for (float offset : {-3.0f, 3.0f}) {
            glm::ivec2 at = glm::vec2(sphere) + way * (outline + offset);
            glm::u8vec3 p = image.At(at.x, at.y);
            bool red = p.r > 2 * std::max(p.g, p.b);
            EXPECT_EQ(red, offset < 0) << "sphere outline at " << at.x << "," << at.y;
            if (offset > 0) {
                EXPECT_TRUE(IsBackground(p)) << "beside the sphere at " << at.x << "," << at.y;
            }
        }
    }
    // Smoothed: crossing the upper rim outwards meets a pixel between the sphere's colour and the background.
    int blended = 0;
    // From 10 to 170 degrees in steps of 4 there are 41 directions, all over the upper half.
    for (int degrees = 10; degrees <= 170; degrees += 4) {
        float angle = glm::radians(static_cast<float>(degrees));
        glm::vec2 way(std::cos(angle), -std::sin(angle));
        // Blue separates the two sides best: it is low on the red sphere and about 77 in the
        // background.
        auto blue = [&](float offset) {
            glm::ivec2 at = glm::vec2(sphere) + way * (outline + offset);
            return static_cast<int>(image.At(at.x, at.y).b);
        };
        int inside = blue(-3.0f);
        int outside = blue(3.0f);
        bool between = false;
        // Looks at five whole-pixel steps around the computed outline. A pixel counts as mixed
        // when its blue is more than 8 away from both ends; without smoothing each pixel would
        // have one colour or the other.
        for (int step = -2; step <= 2; ++step) {
            const float offset = static_cast<float>(step);
            between = between || (blue(offset) > inside + 8 && blue(offset) < outside - 8);
        }
        blended += between;
    }
    // Some crossings may miss, as an edge pixel covered almost fully or hardly at all is too close
    // to one end to count.
    EXPECT_GE(blended, 30) << "of 41 crossings of the sphere's rim";
    // Where the sphere and the plate meet, the nearer one shows.
    auto isYellow = [](glm::u8vec3 p) { return p.r > 2 * p.b && p.g > 2 * p.b; };
    for (float below : {0.25f, 0.47f}) {
        // Depth of the sphere's front surface at that height. For 0.25 it is -0.433, nearer than
        // the plate's face at -0.25, so red shows; for 0.47 it is -0.171, behind the face, so
        // yellow shows.
        float front = -std::sqrt(kSphereRadius * kSphereRadius - below * below);
        glm::ivec2 at = WorldToImage(kSpherePosition + glm::vec3(0.0f, -below, front));
        glm::u8vec3 p = image.At(at.x, at.y);
        if (front < kPlateFace) {
            EXPECT_GT(p.r, 2 * std::max(p.g, p.b))
                << "sphere in front of the plate at " << at.x << "," << at.y;
        } else {
            EXPECT_TRUE(isYellow(p)) << "plate in front of the sphere at " << at.x << "," << at.y;
        }
    }
    glm::ivec2 box = WorldToImage(kBoxPosition);
    glm::u8vec3 b = image.At(box.x, box.y);
    EXPECT_GT(b.g, 2 * std::max(b.r, b.b)) << "box centre " << int(b.r) << "," << int(b.g) << "," << int(b.b);
    glm::ivec2 middle = WorldToImage({0, 0, 0});
    EXPECT_TRUE(IsBackground(image.At(middle.x, middle.y)));

    for (glm::vec2 design : {kLatinLabel, kJapaneseLabel}) {
        glm::ivec2 centre = CanvasToImage(design);
        // Half the box around a label: 100 by 28 pixels, as 48 * 0.6 is cut to 28.
        glm::ivec2 half(100, static_cast<int>(kLabelSize * 0.6f));
        int ink = CountIn(image, centre - half, centre + half, IsInk);
        EXPECT_GT(ink, 100) << "label at design y " << design.y;
        // Just above and below the line there is nothing but the background.
        int gap = static_cast<int>(kLabelSize);
        glm::ivec2 strip(half.x, 5);
        for (int side : {-1, 1}) {
            glm::ivec2 at = centre + glm::ivec2(0, side * gap);
            // The rectangle spans twice the half sizes, 200 by 10 = 2000 pixels, and each must be
            // background. CountIn clips at the image border, so a strip reaching outside would
            // fall short of this count.
            int area = 4 * strip.x * strip.y;
            EXPECT_EQ(CountIn(image, at - strip, at + strip, IsBackground), area)
                << "around label at " << design.y;
        }
    }

    // The button: its face out to its rounded corners, its dark caption in the middle.
    glm::ivec2 centre = CanvasToImage(kButtonPosition);
    glm::ivec2 half = glm::ivec2(kButtonSize * 0.5f);
    // With half sizes of 100 and 30 the inset is 9, so the samples lie 91 across and 21 up or down
    // from the centre, far enough in to miss the rounding.
    const int inset = std::min(half.x, half.y) * 3 / 10;
    for (glm::ivec2 corner : {glm::ivec2(-1, -1), glm::ivec2(1, -1), glm::ivec2(-1, 1), glm::ivec2(1, 1)}) {
        glm::ivec2 at = centre + corner * (half - inset);
        EXPECT_TRUE(IsInk(image.At(at.x, at.y))) << "button corner " << at.x << "," << at.y;
    }
    // The 120 by 30 rectangle stays well inside the 200 by 60 button, so dark pixels found here
    // can't come from the background around it.
    EXPECT_GT(CountIn(image, centre - glm::ivec2(60, 15), centre + glm::ivec2(60, 15), IsDark), 50);
    // Four pixels above the top edge the button must have ended.
    EXPECT_TRUE(IsBackground(image.At(centre.x, centre.y - half.y - 4)));
    // A failed ASSERT returns before this and leaves the screenshot and output.txt for a look;
    // failed EXPECTs don't.
    fs::remove_all(dir);
}

TEST(WindowedRender, WithoutADisplayTheRunEndsWithOneErrorLine) {
    const char* displaySet = std::getenv("DISPLAY");
    const char* driverSet = std::getenv("SDL_VIDEODRIVER");
    // Copied into strings because changing the environment can invalidate the pointers getenv
    // returned.
    std::string display = displaySet ? displaySet : "";
    std::string driver = driverSet ? driverSet : "";
    unsetenv("DISPLAY");
    // Naming the driver keeps SDL from choosing another one that works without an X display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    fs::path dataDir = fs::temp_directory_path() / ("flickball-render-nodisplay-" + std::to_string(getpid()));
    std::vector<std::string> words = {"flickball", "--scene",    "scene_render",  "--frames",
                                      "1",         "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (auto& word : words) argv.push_back(word.data());

    ::testing::internal::CaptureStderr();
    int code = RunApplication(static_cast<int>(argv.size()), argv.data(), SetUpRenderGame);
    std::string errors = ::testing::internal::GetCapturedStderr();

    // Restored ahead of the checks, since later tests in this process share the environment. A
    // variable that was unset or empty ends up unset.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    driver.empty() ? unsetenv("SDL_VIDEODRIVER") : setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    fs::remove_all(dataDir);
    EXPECT_EQ(code, 1);
    // A search from position 0 backwards can match only at the start, so this tests the prefix.
    EXPECT_EQ(errors.rfind("flickball: cannot start SDL video: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}
