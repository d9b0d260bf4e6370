/*
 * Runs tables of stopwatch texts through SegmentTime::Parse and compares what comes out as
 * milliseconds, as a number made of the shown digits, as text again, as a sum and by order. A text
 * that is no time gives an empty optional. The parsing table checks for that before reading the
 * value; the later tests dereference the result at once, so their tables must hold readable texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/SegmentTime.h"

namespace {

struct ParseCase {
    std::string text;
    // Hundredths, or -1 where the text is no time.
    int64_t hundredths;
};

TEST(SegmentTime, ParsesTheStopwatchTextAndNothingElse) {
    // Minutes times 6000 plus the hundredths below a minute: 01:23.46 is 6000 + 2346 = 8346.
    // Minutes may have one to nine digits, the two other parts exactly two.
    const std::vector<ParseCase> cases = {
        {"00:00.00", 0},
        {"00:41.27", 4127},
        {"01:23.46", 8346},
        {"02:59.99", 17999},
        {"100:00.50", 600050},
        {"7:05.00", 42500},
        {"999999999:59.99", 999'999'999LL * 6000 + 5999},
        // What a checkpoint reached without a time reads, and texts cut short or padded.
        {"--:--.--", -1},
        {"", -1},
        {"00:41", -1},
        {"0041.27", -1},
        {":41.27", -1},
        {"00:4.27", -1},
        {"00:41.2", -1},
        {"00:41.270", -1},
        {" 00:41.27", -1},
        {"00:41.27 ", -1},
        {"+0:41.27", -1},
        {"-1:41.27", -1},
        {"00:-1.27", -1},
        {"00:41.-7", -1},
        {"00:41:27", -1},
        // Impossible times: no reading of the stopwatch looks like these.
        {"00:60.00", -1},
        {"00:99.99", -1},
        {"1000000000:00.00", -1},
        {"2147483647:59.99", -1},
        {"99999999999999999999:00.00", -1},
    };
    for (const auto& c : cases) {
        std::optional<SegmentTime> time = SegmentTime::Parse(c.text);
        if (c.hundredths < 0) {
            EXPECT_FALSE(time) << "'" << c.text << "'";
        } else {
            // ASSERT ends the test here, since the next line reads the value of the optional.
            ASSERT_TRUE(time) << "'" << c.text << "'";
            EXPECT_EQ(time->Milliseconds(), c.hundredths * 10) << c.text;
        }
    }
}

struct FormatCase {
    std::string text;
    std::string shown;
    int64_t milliseconds;
    // The shown digits read as one number, so 07:05.00 gives 70500 although it lasts 42500
    // hundredths.
    int64_t digits;
};

TEST(SegmentTime, FormatsLikeTheStopwatchAndKeepsEveryHour) {
    const std::vector<FormatCase> cases = {
        {"00:00.07", "00:00.07", 70, 7},
        {"00:41.27", "00:41.27", 41270, 4127},
        {"7:05.00", "07:05.00", 425000, 70500},
        {"77:59.74", "77:59.74", 4679740, 775974},
        {"100:00.50", "100:00.50", 6000500, 1000050},
    };
    for (const auto& c : cases) {
        SegmentTime time = *SegmentTime::Parse(c.text);
        EXPECT_EQ(time.ToString(), c.shown);
        EXPECT_EQ(time.Milliseconds(), c.milliseconds) << c.text;
        EXPECT_EQ(time.Digits(), c.digits) << c.text;
    }
}

TEST(SegmentTime, SumsCarryIntoMinutesWithoutDroppingHours) {
    struct SumCase {
        std::string each;
        int count;
        std::string total;
    };
    // 26 times 02:59.99 is 26 × 17999 = 467974 hundredths: 77 full minutes (462000) and 59.74
    // seconds.
    const std::vector<SumCase> cases = {
        {"00:10.50", 26, "04:33.00"},
        {"02:59.99", 26, "77:59.74"},
        {"05:00.00", 15, "75:00.00"},
        {"03:50.00", 26, "99:40.00"},
        {"04:00.00", 26, "104:00.00"},
        // The largest readable times, summed over a whole course, still fit.
        {"999999999:59.99", 26, "25999999999:59.74"},
    };
    for (const auto& c : cases) {
        // The sum starts from a default SegmentTime, which therefore has to be zero.
        SegmentTime total;
        for (int i = 0; i < c.count; ++i) total += *SegmentTime::Parse(c.each);
        EXPECT_EQ(total.ToString(), c.total) << c.each << " x " << c.count;
    }
}

TEST(SegmentTime, ComparesAsDurations) {
    auto t = [](const char* text) { return *SegmentTime::Parse(text); };
    EXPECT_LT(t("00:59.99"), t("01:00.00"));
    EXPECT_LT(t("99:59.99"), t("100:00.00"));
    EXPECT_EQ(t("7:05.00"), t("07:05.00"));
    EXPECT_GE(t("00:41.27"), t("00:41.27"));
}

}  // namespace
