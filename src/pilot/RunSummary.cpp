/*
 * Tallies a run from its log lines and formats the result as a table. Flicks are counted until a
 * checkpoint pass arrives, which stores them with its time and frame distance and starts the count
 * again. A record line names no checkpoint here, so it is credited to the latest pass and has to
 * follow it.
 */
#include "pilot/RunSummary.h"

#include <fmt/format.h>

#include "common/CheckPointName.h"
#include "common/SegmentTime.h"

namespace {

// "名称[CheckPoint_7] TIME[00:12.34]"
bool ParsePass(const std::string& text, int& number, std::string& time) {
    const std::string head = "名称[";
    if (text.rfind(head, 0) != 0) return false;
    size_t close = text.find(']', head.size());
    size_t timeAt = text.find("TIME[", close);
    // A missing bracket leaves close at npos, and a search from there finds nothing, so both can
    // be tested together.
    if (close == std::string::npos || timeAt == std::string::npos) return false;
    try {
        number = CheckPointNumber(std::string_view(text).substr(head.size(), close - head.size()));
    } catch (const std::exception&) {
        return false;
    }
    // Skips the five characters of "TIME[" and drops the last one, the closing bracket:
    // "TIME[00:12.34]" is 14 long, and 14 - 6 leaves the 8 of "00:12.34".
    time = text.substr(timeAt + 5, text.size() - timeAt - 6);
    return true;
}

}  // namespace

void RunSummary::Write(const engine::LogEntry& entry) {
    int number = 0;
    std::string time;
    if (entry.text.rfind("★★★OnFlickComplete", 0) == 0) {
        ++flicks_;
        ++flicksSincePass_;
    } else if (entry.text == "double tap") {
        ++doubleTaps_;
    } else if (ParsePass(entry.text, number, time)) {
        // Passing the same checkpoint again replaces its whole entry, the record mark included. A
        // pass at frame 600 after one at 240 stores 360 frames.
        segments_[number] = {time, false, flicksSincePass_, lastFrame_ < 0 ? 0 : entry.frame - lastFrame_};
        flicksSincePass_ = 0;
        lastFrame_ = entry.frame;
        last_ = number;
    } else if (last_ >= 0 && (entry.text == "[チェックポイントタイム登録]" ||
                              entry.text == "[チェックポイントタイム更新]" ||
                              entry.text == "[例外]:[チェックポイントタイム登録]")) {
        segments_[last_].record = true;
    } else if (entry.text == "【Goal】C") {
        goal_ = true;
    }
}

std::string RunSummary::Report(int64_t frames, double gameSeconds, int falls) const {
    std::string out = "checkpoint  segment   flicks  per s  new record\n";
    SegmentTime total;
    // Passes keep only frame counts, so seconds come from the run's mean frame: 3600 frames in 60
    // s make 360 frames 6 s, and 9 flicks in them 1.5 per s.
    const double frameSeconds = frames > 0 ? gameSeconds / static_cast<double>(frames) : 0.0;
    for (const auto& [number, segment] : segments_) {
        auto time = SegmentTime::Parse(segment.time);
        // A time that doesn't parse still gets its row but adds nothing to the total.
        if (time) total += *time;
        // From the pass before when there was one, so that falls and retries count; else the segment's time.
        double seconds = segment.frames > 0 ? static_cast<double>(segment.frames) * frameSeconds
                         : time             ? static_cast<double>(time->Milliseconds()) / 1000.0
                                            : 0.0;
        out += fmt::format("{:>10}  {:<8}  {:>6}  {:>5.1f}  {}\n", number, segment.time, segment.flicks,
                           seconds > 0.0 ? segment.flicks / seconds : 0.0, segment.record ? "yes" : "");
    }
    out += fmt::format("total       {}  ({} segments{}; {} flicks, {} double taps)\n", total.ToString(),
                       segments_.size(), goal_ ? ", goal" : ", no goal", flicks_, doubleTaps_);
    out += "records: " + records_ + "\n";
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    out +=
        fmt::format("falls {}, frames {}, game {:.1f} s, wall {:.1f} s\n", falls, frames, gameSeconds, wall);
    return out;
}
