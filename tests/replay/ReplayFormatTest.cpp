/*
 * Checks the replay text format in both directions: ReplayText writes a replay, and ParseReplay
 * gives back either the replay with its events or an error naming the reason. Most refusals start
 * from the text of Sample, changed in one place. Since the last line holds a digest of all the
 * text before it, a changed text must be signed again to get past that check and reach the rule
 * under test.
 */
#include <gmock/gmock.h>

#include <functional>

#include "platform/core/Fnv.h"
#include "platform/replay/Replay.h"

using engine::ParseReplay;
using engine::Replay;
using engine::ReplayText;
using testing::HasSubstr;

namespace {

// The parts agree with each other, so a refusal comes from a test's own change: 1234 + 701 = 1935
// hundredths, and 100 + 1 + 20 = 121 frames, numbered from 0, which makes 120 the last frame an
// event may name.
Replay Sample() {
    Replay r;
    r.course = "0123456789abcdef";
    r.simulation = "fedcba9876543210";
    r.platform = "android";
    r.startCheckPoint = 3;
    r.flickMode = "forgiving";
    r.segments = {{4, 1234}, {5, 701}};
    r.totalHundredths = 1935;
    r.goal = false;
    r.date = "2026-12-26T07:40:00Z";
    r.entries = {{"CheckPointTime_4", false, "00:11.02"}, {"CURRENT_CHECK_POINT", true, "-1"}};
    r.frameTimes = {{1.0 / 60.0, 100}, {0.0171234, 1}, {1.0 / 60.0, 20}};
    r.events = "0 key-down Up\n40 touch-begin 0 240 300\n120 key-up Up\n";
    return r;
}

// The text without its last line, signed again: a file that is whole but says what a test wants.
std::string Signed(const std::string& body) {
    return body + "check " + engine::HexDigest(engine::Fnv1a64(body)) + "\n";
}

// Searches from the end, so an earlier "check " in the text could not cut the body short.
std::string Body(const std::string& text) { return text.substr(0, text.rfind("check ")); }

// Changes the first match only. The string from must occur in the text: otherwise find returns
// npos and replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return Signed(Body(text));
}

TEST(ReplayFormat, TextReadsBackAsTheSameReplayWithItsEvents) {
    Replay r = Sample();
    auto read = ParseReplay(ReplayText(r));
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(*read.replay, r);
    EXPECT_EQ(read.replay->FrameCount(), 121);
    ASSERT_EQ(read.events.size(), 3u);
    // Event lines carry their frame number first, here the 120 of the key's release.
    EXPECT_EQ(read.events[2].frame, 120);
    // Frame times come back bit for bit.
    EXPECT_EQ(read.replay->frameTimes[1].dt, 0.0171234);
}

TEST(ReplayFormat, DamagedTruncatedAndHostileFilesAreRefusedWithTheReason) {
    const std::string good = ReplayText(Sample());
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    std::string flipped = good;
    // "touch-begin " is 12 characters long, so this turns the touch id 0 into 7. The line still
    // looks like a proper event, and as the text is not signed again, only the check line gives
    // the change away.
    flipped[good.find("touch-begin 0 240") + 12] = '7';
    // Texts made by Signed or Replaced have a correct check line and fail on their content; the
    // cut and flipped ones fail on the check itself. The last case fills the body to exactly
    // kMaxReplayBytes, so the added check line takes it over the limit.
    const Case cases[] = {
        {"empty", "", "whole line"},
        {"cut at a line's end", good.substr(0, good.find('\n', good.size() / 2) + 1), "last line"},
        {"cut within a line", good.substr(0, good.find('\n', good.size() / 2)), "whole line"},
        {"cut before the check line", Body(good), "last line"},
        {"one byte changed", flipped, "damaged"},
        {"another program's text", Signed("hello\n"), "line 1: expected 'flickball-replay'"},
        {"a later format", Replaced(good, "flickball-replay 1", "flickball-replay 2"), "format version 2"},
        {"a digest that is not one", Replaced(good, "0123456789abcdef", "0123"), "course digest"},
        {"an unknown platform", Replaced(good, "platform android", "platform tv"), "platform"},
        {"segments out of order", Replaced(good, "segment 5 701", "segment 2 701"), "checkpoint order"},
        {"a negative time", Replaced(good, "segment 5 701", "segment 5 -1"), "time '-1'"},
        {"a frame time of zero", Replaced(good, "dt 0.0171234 1", "dt 0 1"), "frame time '0'"},
        {"a frame time that is not a number", Replaced(good, "dt 0.0171234 1", "dt nan 1"),
         "frame time 'nan'"},
        {"days of frames", Replaced(good, "dt 0.0171234 1", "dt 0.0171234 700000"), "longer than"},
        {"a bad event", Replaced(good, "key-up Up", "key-up Tab"), "unknown key 'Tab'"},
        {"an event after the last frame", Replaced(good, "120 key-up", "121 key-up"), "after the last frame"},
        {"a header line missing", Replaced(good, "goal no\n", ""), "expected 'goal'"},
        {"an entry of the wrong kind",
         Replaced(good, "CURRENT_CHECK_POINT int -1", "CURRENT_CHECK_POINT int x"), "not of its kind"},
        {"larger than any run", Signed(std::string(engine::kMaxReplayBytes, '#')), "larger than"},
    };
    for (const auto& c : cases) {
        auto read = ParseReplay(c.text);
        EXPECT_FALSE(read.replay) << c.what;
        // A refusal must hand out no events either, even when the fault lies after events that
        // were read without trouble.
        EXPECT_TRUE(read.events.empty()) << c.what;
        EXPECT_THAT(read.error, HasSubstr(c.reason)) << c.what;
        // The reason has to fit on one line, since the replay command reports an error as a single
        // line.
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(ReplayFormat, AnEventLineIsNamedByItsLineInTheFile) {
    std::string text = ReplayText(Sample());
    // The replacement keeps the number of lines, so a count taken from the unchanged text still
    // finds the event.
    auto read = ParseReplay(Replaced(text, "120 key-up Up", "120 jump"));
    // Line 1 is the magic; the bad event is the file's third line from the end.
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_THAT(read.error, HasSubstr("line " + std::to_string(lines - 1) + ": unknown verb 'jump'"));
}

}  // namespace
