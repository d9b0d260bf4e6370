#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A time as the stopwatch shows it, MM:SS.HH, kept in hundredths. Minutes have no upper limit on screen
// ("100:00.50"), but a stored text with more minutes than any run could take is no time at all, so that the
// sum of every segment of a course can never overflow.
class SegmentTime {
  public:
    // More minutes than this (about nineteen centuries) is no stopwatch's reading.
    static constexpr int64_t kMaxMinutes = 999'999'999;

    // Zero, where a sum starts.
    SegmentTime() = default;

    // Minutes of at least one digit, ":", two digits of seconds below 60, ".", two digits of hundredths;
    // nothing for any other text, "--:--.--" included.
    static std::optional<SegmentTime> Parse(std::string_view text);

    SegmentTime operator+(SegmentTime other) const;
    SegmentTime& operator+=(SegmentTime other);
    auto operator<=>(const SegmentTime&) const = default;

    // Minutes with at least two digits, like the stopwatch: 00:41.27, 77:59.74, 100:00.50.
    std::string ToString() const;
    int64_t Milliseconds() const { return hundredths_ * 10; }
    // Minutes, seconds and hundredths run together as one number, as a time's digits read: 00:41.27 gives
    // 4127.
    int64_t Digits() const;

    int64_t Minutes() const { return hundredths_ / 6000; }
    int64_t Seconds() const { return hundredths_ / 100 % 60; }
    int64_t Hundredths() const { return hundredths_ % 100; }

  private:
    explicit SegmentTime(int64_t hundredths) : hundredths_(hundredths) {}

    int64_t hundredths_ = 0;
};
