#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// Checkpoints 1 to 26: an achievement and a leaderboard each; board 0 is the total.
constexpr int kCheckpoints = 26;
constexpr int kTotalBoard = 0;

// "total" or "checkpoint-N"; none for anything else.
std::optional<int> ParseBoard(std::string_view name);
std::string BoardName(int board);
// "checkpoint-N", N from 1 to 26.
std::optional<int> ParseAchievement(std::string_view name);
std::string AchievementName(int checkpoint);

// The time a board ranks over, in UTC: every best, this week's (from Monday) or today's.
enum class Window { All = 0, Week = 1, Day = 2 };
inline constexpr std::array kWindows = {Window::All, Window::Week, Window::Day};

std::optional<Window> ParseWindow(std::string_view name);
const char* WindowName(Window window);
// The week or the day since 1970 that `unixMs` falls in; 0 for all time.
int64_t PeriodOf(Window window, int64_t unixMs);

}  // namespace service
