/*
 * Feeds argument lists to ParseOptions and checks what --autoplay turns into: a plain flag, or the
 * flag followed by touch, which also sets autoplayTouch and makes android the platform. Accepted
 * rows compare the resulting options; refused rows compare the exit code and require a message
 * without a line break.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Options.h"

using namespace engine;

namespace {

// When exitCode is not 0, the fields after it are not compared, because a refused parse yields no
// options.
struct AutoplayCase {
    std::vector<const char*> args;
    int exitCode;
    bool autoplay;
    bool touch;
    const char* platform;
};

ParseOutcome Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "flickball");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

}  // namespace

// The bare flag keeps meaning the keys-and-flicks pilot; "touch" plays as on a phone.
TEST(AutoplayOption, BareFlagOrTouch) {
    // In the second row --headless directly follows the flag and must be read as the next option,
    // not as a value for --autoplay.
    const AutoplayCase cases[] = {
        {{"--headless"}, 0, false, false, "desktop"},
        {{"--autoplay", "--headless"}, 0, true, false, "desktop"},
        {{"--headless", "--autoplay"}, 0, true, false, "desktop"},
        {{"--autoplay", "touch", "--headless"}, 0, true, true, "android"},
        {{"--autoplay", "touch", "--platform", "android"}, 0, true, true, "android"},
        {{"--autoplay", "touch", "--platform", "desktop"}, 2, false, false, ""},
        {{"--autoplay", "keys"}, 2, false, false, ""},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* arg : c.args) line += std::string(" ") + arg;
        ParseOutcome outcome = Parse(c.args);
        ASSERT_EQ(outcome.options.has_value(), c.exitCode == 0) << line << ": " << outcome.message;
        if (!outcome.options) {
            EXPECT_EQ(outcome.exitCode, c.exitCode) << line;
            EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << line;
            continue;
        }
        EXPECT_EQ(outcome.options->autoplay, c.autoplay) << line;
        EXPECT_EQ(outcome.options->autoplayTouch, c.touch) << line;
        EXPECT_EQ(outcome.options->platform, c.platform) << line;
    }
}
