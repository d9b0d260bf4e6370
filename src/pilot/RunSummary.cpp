#include "pilot/RunSummary.h"

#include <fmt/format.h>

namespace {

// "名称[CheckPoint_7] TIME[00:12.34]"
bool ParsePass(const std::string& text, int& number, std::string& time) {
    const std::string head = "名称[CheckPoint_";
    if (text.rfind(head, 0) != 0) return false;
    size_t close = text.find(']', head.size());
    size_t timeAt = text.find("TIME[", close);
    if (close == std::string::npos || timeAt == std::string::npos) return false;
    try {
        number = std::stoi(text.substr(head.size(), close - head.size()));
    } catch (const std::exception&) {
        return false;
    }
    time = text.substr(timeAt + 5, text.size() - timeAt - 6);
    return true;
}

// "MM:SS.HH" in hundredths, or -1.
long Hundredths(const std::string& time) {
    int m = 0, s = 0, h = 0;
    if (std::sscanf(time.c_str(), "%d:%d.%d", &m, &s, &h) != 3) return -1;
    return (static_cast<long>(m) * 60 + s) * 100 + h;
}

}  // namespace

void RunSummary::Write(const engine::LogEntry& entry) {
    int number = 0;
    std::string time;
    if (ParsePass(entry.text, number, time)) {
        segments_[number] = {time, false};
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
    std::string out = "checkpoint  segment   new record\n";
    long total = 0;
    for (const auto& [number, segment] : segments_) {
        out += fmt::format("{:>10}  {:<8}  {}\n", number, segment.time, segment.record ? "yes" : "");
        if (long h = Hundredths(segment.time); h >= 0) total += h;
    }
    out += fmt::format("total       {:02}:{:02}.{:02}  ({} segments{})\n", total / 6000, total / 100 % 60,
                       total % 100, segments_.size(), goal_ ? ", goal" : ", no goal");
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    out +=
        fmt::format("falls {}, frames {}, game {:.1f} s, wall {:.1f} s\n", falls, frames, gameSeconds, wall);
    return out;
}
