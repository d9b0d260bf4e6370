/*
 * Points stderr at a temporary file, writes to it during and after the life of a QuietStderr, and
 * checks that just the later text arrived.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/QuietStderr.h"

using engine::QuietStderr;

// What libraries print to stderr while it lives is dropped; what comes after reaches stderr again.
TEST(QuietStderr, DropsWhatIsWrittenWhileItLives) {
    const auto file =
        std::filesystem::temp_directory_path() / ("flickball-stderr-" + std::to_string(getpid()));
    int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    // Keeps the real stderr so that it can be put back before the final check, whose failure
    // message would otherwise go to the capture file.
    int original = dup(STDERR_FILENO);
    dup2(capture, STDERR_FILENO);
    {
        QuietStderr quiet;
        ASSERT_EQ(write(STDERR_FILENO, "ALSA lib cannot find card\n", 26), 26);
        std::fputs("buffered noise\n", stderr);
    }
    ASSERT_EQ(write(STDERR_FILENO, "ours\n", 5), 5);
    dup2(original, STDERR_FILENO);
    close(original);
    close(capture);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    EXPECT_EQ(text.str(), "ours\n");
}
