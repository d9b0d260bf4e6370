#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <glm/common.hpp>
#include <string>

#include "WindowedRun.h"

using namespace windowed;
namespace fs = std::filesystem;

namespace {

struct Screen {
    const char* name;
    const char* scene;
    const char* size;
    int frames;
};

// Each screen once it has settled: the title's fade is over, the select and course have built their model
// and the course's countdown is running with the ball on the start pad.
const Screen kTitle{"title", "scene_title", "480x800", 60};
const Screen kWideTitle{"title-wide", "scene_title", "800x800", 60};
const Screen kSelect{"select", "scene_select", "480x800", 240};
const Screen kCourse{"course", "scene_01", "480x800", 150};
const Screen kRecords{"records", "scene_ranking", "480x800", 60};

bool IsInk(glm::u8vec3 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool IsDarkInk(glm::u8vec3 p) { return p.r < 80 && p.g < 80 && p.b < 80; }
bool IsBlack(glm::u8vec3 p) { return p.r == 0 && p.g == 0 && p.b == 0; }
bool IsNightFrame(glm::u8vec3 p) { return !IsBlack(p) && p.b > p.r && p.b > p.g && p.b < 110; }
// The lit side of the player's blue ball; neither the sky nor any floor is this saturated.
bool IsBall(glm::u8vec3 p) { return p.b > 150 && p.b > p.r + 90 && p.g > p.r + 40; }

// Rows from the top, as in the image; the canvas spans the height of a 480 × 800 screen.
glm::ivec2 Design(float x, float y) { return {static_cast<int>(240.0f + x), static_cast<int>(400.0f - y)}; }

int InkAround(const Image& image, glm::ivec2 centre, glm::ivec2 half, bool (*test)(glm::u8vec3)) {
    return CountIn(image, centre - half, centre + half, test);
}

struct Box {
    glm::ivec2 low{1 << 20};
    glm::ivec2 high{-1};
    int pixels = 0;
};

Box BallBox(const Image& image) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!IsBall(image.At(x, y))) continue;
            box.low = glm::min(box.low, glm::ivec2(x, y));
            box.high = glm::max(box.high, glm::ivec2(x, y));
            ++box.pixels;
        }
    }
    return box;
}

float Brightness(const Image& image, glm::ivec2 from, glm::ivec2 to) {
    float sum = 0.0f;
    int count = 0;
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            glm::u8vec3 p = image.At(x, y);
            sum += static_cast<float>(p.r + p.g + p.b);
            ++count;
        }
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

// Opens the screen in a window of its own under Xvfb and returns its last frame.
Image Open(const Screen& screen) {
    fs::path dir = fs::temp_directory_path() /
                   ("flickball-screen-" + std::string(screen.name) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "frame.png";
    Outcome outcome =
        RunWithHardTimeout({"env", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "xvfb-run", "-a", "-s",
                            "-screen 0 1024x1024x24", FLICKBALL_BINARY, "--scene", screen.scene, "--size",
                            screen.size, "--frames", std::to_string(screen.frames), "--data-dir",
                            (dir / "data").string(), "--screenshot", shot.string()},
                           dir / "output.txt");
    Image image = LoadPng(shot);
    fs::remove_all(dir);
    EXPECT_FALSE(outcome.timedOut) << outcome.output;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    return image;
}

}  // namespace

TEST(ScreensWindow, TitleShowsItsNameAndTheBall) {
    Image image = Open(kTitle);
    ASSERT_EQ(image.width, 480);
    EXPECT_GT(InkAround(image, Design(0, 315), {150, 30}, IsInk), 300) << "FLICK BALL";
    EXPECT_GT(BallBox(image).pixels, 3000);
}

TEST(ScreensWindow, AWideWindowLetterboxesTheTitleAtTheSides) {
    Image image = Open(kWideTitle);
    ASSERT_EQ(image.width, 800);
    // The picture keeps 480 × 800 in the middle; the bands on either side show the frame's night blue, not
    // bare black.
    int bar = 800 * 148;
    EXPECT_EQ(CountIn(image, {0, 0}, {148, 800}, IsNightFrame), bar);
    EXPECT_EQ(CountIn(image, {652, 0}, {800, 800}, IsNightFrame), bar);
    EXPECT_EQ(CountIn(image, {170, 100}, {200, 300}, IsBlack), 0) << "the sky inside the picture";
    EXPECT_GT(BallBox(image).pixels, 3000);
}

TEST(ScreensWindow, SelectShowsTheBallOnTheCourseAndItsButtons) {
    Image image = Open(kSelect);
    EXPECT_GT(BallBox(image).pixels, 1500);
    EXPECT_GT(InkAround(image, Design(-165, -360), {60, 25}, IsDarkInk), 40) << "BACK";
    EXPECT_GT(InkAround(image, Design(0, -260), {100, 25}, IsDarkInk), 30) << "TRY";
}

TEST(ScreensWindow, CourseShowsTheBallItsShadowAndTheStopwatch) {
    Image image = Open(kCourse);
    Box ball = BallBox(image);
    ASSERT_GT(ball.pixels, 1500);
    // The ball is lit from above and from the right, so its lit pixels reach its top and its right side:
    // the middle of the top row gives its centre's x.
    int top = 0;
    int count = 0;
    for (int x = ball.low.x; x <= ball.high.x; ++x) {
        if (IsBall(image.At(x, ball.low.y))) top += x, ++count;
    }
    glm::ivec2 centre(top / count, 0);
    int radius = ball.high.x - centre.x;
    centre.y = ball.low.y + radius;
    // The sun comes from behind and to the right: the blob lies on the pad at the ball's lower left, where
    // the same patch on the right is in full light.
    glm::ivec2 rows(centre.y + radius * 5 / 8, centre.y + radius * 21 / 20);
    glm::ivec2 out(radius * 27 / 20, radius * 7 / 4);
    float shaded = Brightness(image, {centre.x - out.y, rows.x}, {centre.x - out.x, rows.y});
    float lit = Brightness(image, {centre.x + out.x, rows.x}, {centre.x + out.y, rows.y});
    EXPECT_LT(shaded, 0.8f * lit) << "left of the ball " << shaded << ", right of it " << lit;
    EXPECT_GT(InkAround(image, Design(-140, -352), {80, 14}, IsInk), 100) << "TIME digits";
}

TEST(ScreensWindow, RecordsShowTheirHeader) {
    EXPECT_GT(InkAround(Open(kRecords), Design(0, 360), {100, 22}, IsInk), 150) << "RECORDS";
}
