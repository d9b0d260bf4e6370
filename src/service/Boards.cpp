/*
 * Turns the text names of boards, achievements and windows into values and back, and numbers the
 * day or week that a time falls in. Boards and achievements share one checkpoint parser, so both
 * accept the same spelling and range. It keeps no state, and an unknown name gives none instead of
 * throwing.
 */
#include "service/Boards.h"

#include "service/ParseInt.h"

namespace service {
namespace {

constexpr std::string_view kCheckpointPrefix = "checkpoint-";
constexpr int64_t kDayMs = 86'400'000;

std::optional<int> ParseCheckpoint(std::string_view name) {
    if (!name.starts_with(kCheckpointPrefix)) return std::nullopt;
    const std::string_view digits = name.substr(kCheckpointPrefix.size());
    // One spelling per board: no leading zeros or signs.
    if (digits.empty() || digits[0] == '0' || digits[0] == '-') return std::nullopt;
    const auto n = ParseInt(digits);
    if (!n || *n < 1 || *n > kCheckpoints) return std::nullopt;
    return static_cast<int>(*n);
}

// Floor division, for times before 1970 too.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::optional<int> ParseBoard(std::string_view name) {
    // The total needs its own case: it is board 0, and "checkpoint-0" is turned down by
    // ParseCheckpoint.
    if (name == "total") return kTotalBoard;
    return ParseCheckpoint(name);
}

std::string BoardName(int board) {
    return board == kTotalBoard ? "total" : std::string(kCheckpointPrefix) + std::to_string(board);
}

std::optional<int> ParseAchievement(std::string_view name) { return ParseCheckpoint(name); }

std::string AchievementName(int checkpoint) {
    return std::string(kCheckpointPrefix) + std::to_string(checkpoint);
}

std::optional<Window> ParseWindow(std::string_view name) {
    if (name == "all") return Window::All;
    if (name == "week") return Window::Week;
    if (name == "day") return Window::Day;
    return std::nullopt;
}

const char* WindowName(Window window) {
    switch (window) {
        case Window::Week:
            return "week";
        case Window::Day:
            return "day";
        case Window::All:
            break;
    }
    return "all";
}

// Weeks change between days 3 and 4: (3 + 3) / 7 = 0, (4 + 3) / 7 = 1.
int64_t PeriodOf(Window window, int64_t unixMs) {
    // Rounds down, so -1 ms is day -1; plain division would put it in day 0.
    const int64_t day = FloorDiv(unixMs, kDayMs);
    switch (window) {
        case Window::Day:
            return day;
        case Window::Week:
            // 1970-01-01 was a Thursday: weeks start on the Monday three days before it.
            return FloorDiv(day + 3, 7);
        case Window::All:
            break;
    }
    return 0;
}

}  // namespace service
