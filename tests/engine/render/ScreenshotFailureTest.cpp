/*
 * Runs the game under Xvfb with a screenshot path that opens but cannot be written, and checks
 * that the failure reaches the exit code and the output.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "render/WindowedRun.h"

namespace fs = std::filesystem;

TEST(ScreenshotFailure, AScreenshotThatCannotBeWrittenEndsTheRunWithTheReason) {
    fs::path dir = fs::temp_directory_path() / ("flickball-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    windowed::Outcome outcome = windowed::RunWithHardTimeout(
        {"env", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "xvfb-run", "-a", FLICKBALL_BINARY,
         "--frames", "2", "--data-dir", (dir / "data").string(), "--screenshot", "/dev/full"},
        dir / "output.txt");
    // The output is already held in outcome, so the directory can go before the checks that print
    // it.
    fs::remove_all(dir);
    EXPECT_FALSE(outcome.timedOut) << outcome.output;
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_THAT(outcome.output,
                testing::HasSubstr("flickball: cannot write screenshot /dev/full (No space left on device)"));
}
