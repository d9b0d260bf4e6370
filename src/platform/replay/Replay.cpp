/*
 * Turns a replay into text and back. ReplayText writes a header of named lines, then the input
 * script, then a line with the digest of all that precedes it. ParseReplay checks size and digest
 * first, has ReadHeader take the header through Lines in the same order ReplayText writes it, and
 * hands the remaining text to ParseInputScript. A fault in the header travels as a thrown Problem,
 * which ParseReplay turns into the result's error. A change to the line order has to be made in
 * both directions.
 */
#include "platform/replay/Replay.h"

#include <fmt/core.h>

#include <cmath>
#include <sstream>
#include <utility>

#include "platform/core/Fnv.h"
#include "platform/core/FromChars.h"

namespace engine {
namespace {

constexpr const char* kMagic = "flickball-replay";
// The trailing space belongs to the prefix, so what follows it is the bare digest.
constexpr const char* kCheck = "check ";
// A window's frame can stall for seconds; anything longer is no frame of a run.
constexpr double kMaxFrameSeconds = 10.0;
constexpr int kMaxCheckPoint = 999;
constexpr size_t kMaxWordBytes = 40;
constexpr size_t kMaxEntries = 200;
constexpr const char* kKeyChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
constexpr const char* kTextChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_:.-";

struct Problem {
    std::string message;
};

// Reads the whole text as one number: `12x` fails because ptr stops short of the end, and for a
// double `inf` and `nan` fail as not finite, so range checks after it never meet a NaN.
template <class T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(static_cast<double>(value));
}

bool IsDigest(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool IsWord(const std::string& text, const char* allowed) {
    return !text.empty() && text.size() <= kMaxWordBytes &&
           text.find_first_not_of(allowed) == std::string::npos;
}

// The header, a line at a time, each line a name and its values.
class Lines {
  public:
    explicit Lines(const std::string& text) : in_(text) {}

    // The next line's values, after checking that it starts with `name` and has `values` of them.
    std::vector<std::string> Take(const char* name, size_t values) {
        std::vector<std::string> words = Next();
        if (words.empty() || words[0] != name)
            throw Problem{fmt::format("line {}: expected '{}'", line_, name)};
        if (words.size() != values + 1)
            throw Problem{fmt::format("line {}: '{}' takes {} value(s)", line_, name, values)};
        return {words.begin() + 1, words.end()};
    }
    // Whether the next line starts with `name`, without taking it.
    bool Peek(const char* name) {
        // Reading ahead advances line_ and throws if the header ends, so the line is kept for the
        // next Take and errors still name the right line.
        if (!peeked_) peeked_ = Read();
        return !peeked_->empty() && (*peeked_)[0] == name;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw Problem{fmt::format("line {}: {}", line_, what)};
    }
    int line() const { return line_; }
    // Gives what the stream has left, without a line Peek has already read, so call it only after
    // a Take. With nothing left the insertion marks `rest` as failed, yet str() still returns an
    // empty string.
    std::string Rest() {
        std::ostringstream rest;
        rest << in_.rdbuf();
        return rest.str();
    }

  private:
    std::vector<std::string> Next() {
        if (peeked_) return *std::exchange(peeked_, std::nullopt);
        return Read();
    }
    std::vector<std::string> Read() {
        std::string raw;
        if (!std::getline(in_, raw)) throw Problem{fmt::format("line {}: the header ends early", line_ + 1)};
        ++line_;
        // Splits on white space, so a blank line gives an empty list; Take and Peek test for that
        // before they look at the first word.
        std::istringstream words(raw);
        std::vector<std::string> result;
        for (std::string w; words >> w;) result.push_back(w);
        return result;
    }

    std::istringstream in_;
    std::optional<std::vector<std::string>> peeked_;
    int line_ = 0;
};

// T comes from both limits, so they need the same type. Both ends are allowed, and since Fail
// never returns, a value that comes back is in range.
template <class T>
T Bounded(Lines& lines, const std::string& text, T low, T high, const char* what) {
    T value{};
    if (!Number(text, value) || value < low || value > high)
        lines.Fail(fmt::format("{} '{}' is not a number from {} to {}", what, text, low, high));
    return value;
}

Replay ReadHeader(Lines& lines) {
    Replay r;
    auto version = lines.Take(kMagic, 1);
    // Compared as text and before any other line is read, so another format is refused for its
    // version, and `01` does not pass for 1.
    if (version[0] != std::to_string(Replay::kFormatVersion))
        lines.Fail(fmt::format("format version {} is not {}", version[0], Replay::kFormatVersion));
    r.course = lines.Take("course", 1)[0];
    if (!IsDigest(r.course)) lines.Fail("the course digest is not 16 hex digits");
    r.simulation = lines.Take("simulation", 1)[0];
    if (!IsDigest(r.simulation)) lines.Fail("the simulation digest is not 16 hex digits");
    r.platform = lines.Take("platform", 1)[0];
    if (r.platform != "desktop" && r.platform != "android")
        lines.Fail("the platform is not desktop or android");
    r.startCheckPoint = Bounded(lines, lines.Take("start", 1)[0], 0, kMaxCheckPoint, "start checkpoint");
    r.flickMode = lines.Take("flick-mode", 1)[0];
    if (!IsWord(r.flickMode, "abcdefghijklmnopqrstuvwxyz-")) lines.Fail("the flick mode is not a word");
    // 10,800 seconds make 1,080,000 hundredths, the upper limit for a segment's time and for the
    // total.
    const auto maxHundredths = static_cast<int64_t>(kMaxReplaySeconds * 100.0);
    while (lines.Peek("segment")) {
        auto values = lines.Take("segment", 2);
        Replay::Segment segment{Bounded(lines, values[0], 1, kMaxCheckPoint, "checkpoint"),
                                Bounded(lines, values[1], int64_t{0}, maxHundredths, "time")};
        // Strictly rising: after checkpoint 3 another 3 is refused as well as a 2, so a checkpoint
        // has at most one segment.
        if (!r.segments.empty() && segment.checkPoint <= r.segments.back().checkPoint)
            lines.Fail("segments are not in checkpoint order");
        r.segments.push_back(segment);
    }
    r.totalHundredths = Bounded(lines, lines.Take("total", 1)[0], int64_t{0}, maxHundredths, "total");
    auto goal = lines.Take("goal", 1)[0];
    if (goal != "yes" && goal != "no") lines.Fail("goal is not yes or no");
    r.goal = goal == "yes";
    r.date = lines.Take("date", 1)[0];
    if (!IsWord(r.date, "0123456789-:TZ")) lines.Fail("the date is not a UTC time");
    while (lines.Peek("entry")) {
        auto values = lines.Take("entry", 3);
        Replay::Entry entry{values[0], values[1] == "int", values[2]};
        if (!IsWord(entry.key, kKeyChars)) lines.Fail("the entry's key is not a word");
        // An unknown kind leaves isInt false, so without this check its value would be tested as
        // text and could pass.
        if (values[1] != "int" && values[1] != "text") lines.Fail("the entry's kind is not int or text");
        // Only tests that the value fits in 32 bits; the entry keeps the text as written.
        int32_t number = 0;
        if (entry.isInt ? !Number(entry.value, number) : !IsWord(entry.value, kTextChars))
            lines.Fail("the entry's value is not of its kind");
        if (r.entries.size() >= kMaxEntries) lines.Fail(fmt::format("more than {} entries", kMaxEntries));
        r.entries.push_back(std::move(entry));
    }
    int64_t frames = 0;
    double seconds = 0.0;
    // At least one dt line is required, so a replay that reads has at least one frame. Each count
    // is capped and the sum is checked after each line, so frames stays at or below 1,440,000 and
    // cannot overflow. The time limit can be hit first: `dt 10 1081` makes 10,810 s, over the
    // 10,800 allowed.
    do {
        auto values = lines.Take("dt", 2);
        Replay::FrameTimes run{0.0, Bounded(lines, values[1], int64_t{1}, kMaxReplayFrames, "frame count")};
        if (!Number(values[0], run.dt) || run.dt <= 0.0 || run.dt > kMaxFrameSeconds)
            lines.Fail(
                fmt::format("frame time '{}' is not above 0 and at most {} s", values[0], kMaxFrameSeconds));
        frames += run.count;
        seconds += run.dt * static_cast<double>(run.count);
        if (frames > kMaxReplayFrames || seconds > kMaxReplaySeconds)
            lines.Fail(
                fmt::format("the run is longer than {} frames or {} s", kMaxReplayFrames, kMaxReplaySeconds));
        r.frameTimes.push_back(run);
    } while (lines.Peek("dt"));
    lines.Take("events", 0);
    return r;
}

}  // namespace

int64_t Replay::FrameCount() const {
    int64_t frames = 0;
    for (const auto& run : frameTimes) frames += run.count;
    return frames;
}

double Replay::Seconds() const {
    double seconds = 0.0;
    for (const auto& run : frameTimes) seconds += run.dt * static_cast<double>(run.count);
    return seconds;
}

ReadReplay ParseReplay(const std::string& text) {
    ReadReplay result;
    // Drops whatever was filled in so far, so a refused result holds an error but no replay and no
    // events.
    auto refuse = [&](const std::string& why) {
        result.replay.reset();
        result.events.clear();
        result.error = "not a readable replay: " + why;
        return result;
    };
    if (text.size() > kMaxReplayBytes) return refuse(fmt::format("larger than {} bytes", kMaxReplayBytes));
    // The last line holds the digest of everything before it, so a cut or changed file shows.
    if (text.empty() || text.back() != '\n') return refuse("it does not end with a whole line");
    // Starts at the second last character to skip the newline that ends the file. If no other is
    // found, the check line is the only line and the body is empty.
    size_t last = text.rfind('\n', text.size() - 2);
    last = last == std::string::npos ? 0 : last + 1;
    std::string checkLine = text.substr(last, text.size() - 1 - last);
    if (checkLine.rfind(kCheck, 0) != 0 ||
        !IsDigest(checkLine.substr(std::char_traits<char>::length(kCheck))))
        return refuse("its last line is not 'check' and a digest");
    // The body keeps its final newline, as ReplayText hashes the text with it.
    std::string body = text.substr(0, last);
    if (checkLine.substr(std::char_traits<char>::length(kCheck)) != HexDigest(Fnv1a64(body)))
        return refuse("it is damaged (its digest does not match)");
    try {
        Lines lines(body);
        Replay replay = ReadHeader(lines);
        replay.events = lines.Rest();
        ParsedScript script = ParseInputScript(replay.events);
        if (script.error) {
            return refuse(
                fmt::format("line {}: {}", lines.line() + script.error->line, script.error->message));
        }
        // Frames count from 0, so a run of 100 frames takes events up to frame 99. Testing only
        // the last event relies on the script's events being in frame order.
        if (!script.events.empty() && script.events.back().frame >= replay.FrameCount()) {
            return refuse(fmt::format("line {}: an event comes after the last frame",
                                      lines.line() + script.events.back().line));
        }
        // Filled in only once the checks have passed. The replay keeps the script as text, the
        // result holds the parsed events.
        result.replay = std::move(replay);
        result.events = std::move(script.events);
    } catch (const Problem& problem) {
        return refuse(problem.message);
    }
    return result;
}

// The values go out unchecked: a word that is empty or holds a space would split differently on
// reading, so the caller has to supply values ReadHeader accepts.
std::string ReplayText(const Replay& r) {
    std::string text = fmt::format("{} {}\ncourse {}\nsimulation {}\nplatform {}\nstart {}\nflick-mode {}\n",
                                   kMagic, Replay::kFormatVersion, r.course, r.simulation, r.platform,
                                   r.startCheckPoint, r.flickMode);
    for (const auto& segment : r.segments)
        text += fmt::format("segment {} {}\n", segment.checkPoint, segment.hundredths);
    text += fmt::format("total {}\ngoal {}\ndate {}\n", r.totalHundredths, r.goal ? "yes" : "no", r.date);
    for (const auto& entry : r.entries)
        text += fmt::format("entry {} {} {}\n", entry.key, entry.isInt ? "int" : "text", entry.value);
    // Shortest text that reads back as the same double: the re-simulation needs the very same steps.
    for (const auto& run : r.frameTimes) text += fmt::format("dt {} {}\n", run.dt, run.count);
    text += "events\n";
    text += r.events;
    // The check line must start a line of its own, so a script without a final newline gets one,
    // and its events read back with it.
    if (!r.events.empty() && r.events.back() != '\n') text += '\n';
    // The right side is built before it is appended, so the digest covers everything up to the
    // check line but not that line.
    text += kCheck + HexDigest(Fnv1a64(text)) + '\n';
    return text;
}

}  // namespace engine
