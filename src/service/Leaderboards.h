#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Boards.h"
#include "service/Sql.h"

namespace service {

struct BoardEntry {
    int64_t rank = 0;  // 1 + the players with a strictly better score: equal scores share a rank
    int64_t playerId = 0;
    std::string name;
    int64_t scoreMs = 0;
    int64_t achievedAt = 0;  // Unix milliseconds
    bool verified = false;
};

struct BoardPage {
    int64_t players = 0;
    std::vector<BoardEntry> entries;
    // Where the next page starts, when there may be one.
    std::optional<std::string> next;
};

// Time leaderboards: lower is better, each player's best kept per window. A rank is read from a histogram
// of the bests (whole seconds, then the milliseconds of one second), so it costs the same on a board of ten
// players and of a million.
class Leaderboards {
  public:
    static constexpr int kMaxLimit = 100;
    // A day: longer is not a run of this course.
    static constexpr int64_t kMaxScoreMs = 86'400'000;

    explicit Leaderboards(Sql& sql) : sql_(sql) {}

    // Keeps the better of the stored and the given score in every window of `unixMs`; true when the
    // all-time best improved. Throws Refusal for an unknown board or a score outside 1 ms to a day.
    bool Post(int board, int64_t player, int64_t scoreMs, bool verified, int64_t unixMs);

    // The best `limit` (1 to 100) from `cursor` (empty: from the top). Throws Refusal for a damaged cursor.
    BoardPage Top(int board, Window window, int64_t unixMs, int limit, std::string_view cursor);
    // `limit` entries with the player among them, as near the middle as the board allows; the top ones for
    // a player who is not on the board.
    BoardPage Around(int board, Window window, int64_t unixMs, int64_t player, int limit);
    std::optional<int64_t> RankOf(int board, Window window, int64_t unixMs, int64_t player);
    int64_t Players(int board, Window window, int64_t unixMs);
    // The player's all-time best on every board they are on, by board.
    std::vector<std::pair<int, int64_t>> BestsOf(int64_t player);

  private:
    struct Key {
        int board;
        Window window;
        int64_t period;
    };
    struct Position {
        int64_t scoreMs;
        int64_t achievedAt;
        int64_t playerId;
    };

    Key KeyOf(int board, Window window, int64_t unixMs) const;
    std::vector<SqlValue> Values(const Key& key) const;
    std::optional<BoardEntry> EntryOf(const Key& key, int64_t player);
    std::vector<BoardEntry> After(const Key& key, const Position& from, int limit);
    std::vector<BoardEntry> Before(const Key& key, const Position& from, int limit);
    int64_t Better(const Key& key, int64_t scoreMs);
    // Fills in the ranks of entries that follow each other on the board.
    void Rank(const Key& key, std::vector<BoardEntry>& entries);
    void Count(const Key& key, int64_t scoreMs, int64_t change);

    Sql& sql_;
};

}  // namespace service
