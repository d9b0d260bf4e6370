#include "common/SegmentTime.h"

#include <fmt/format.h>

#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a run of `minDigits` to `maxDigits` digits; nothing otherwise.
std::optional<int64_t> ReadDigits(std::string_view text, size_t minDigits, size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<SegmentTime> SegmentTime::Parse(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(colon + 1);
    // Exactly "SS.HH" after the colon.
    if (rest.size() != 5 || rest[2] != '.') return std::nullopt;
    // Leading zeros are allowed, but no more of them than a sensible text would carry.
    auto minutes = ReadDigits(text.substr(0, colon), 1, 18);
    auto seconds = ReadDigits(rest.substr(0, 2), 2, 2);
    auto hundredths = ReadDigits(rest.substr(3), 2, 2);
    if (!minutes || !seconds || !hundredths || *minutes > kMaxMinutes || *seconds >= 60) return std::nullopt;
    return SegmentTime((*minutes * 60 + *seconds) * 100 + *hundredths);
}

SegmentTime SegmentTime::operator+(SegmentTime other) const {
    SegmentTime sum = *this;
    sum += other;
    return sum;
}

SegmentTime& SegmentTime::operator+=(SegmentTime other) {
    // No number of parsed times a course has gets near the cap; a sum past it stays there, and its
    // milliseconds still fit.
    constexpr int64_t kCap = std::numeric_limits<int64_t>::max() / 10;
    hundredths_ = hundredths_ > kCap - other.hundredths_ ? kCap : hundredths_ + other.hundredths_;
    return *this;
}

std::string SegmentTime::ToString() const {
    return fmt::format("{:02}:{:02}.{:02}", Minutes(), Seconds(), Hundredths());
}

int64_t SegmentTime::Digits() const { return Minutes() * 10000 + Seconds() * 100 + Hundredths(); }
