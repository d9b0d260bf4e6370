/*
 * Stores each player's best time per board and window, and serves pages and ranks from them. Post
 * writes the bests and, in the same transaction, a histogram of them through Count; Better and
 * Players read that histogram for ranks and totals. The two tables have to change together, or
 * ranks drift from the listed entries. Pages are cut by position, not by offset: After and Before
 * walk the bests from a (score, time, id) triple, which a cursor carries as text between calls.
 */
#include "service/Leaderboards.h"

#include <algorithm>

#include "service/ParseInt.h"
#include "service/Refusal.h"

namespace service {
namespace {

constexpr int64_t kSecond = 1000;

// Entries are ordered by score, then by who got there first, then by id: a total order, so pages never
// overlap or skip.
constexpr const char* kEntryColumns =
    "SELECT b.player_id, p.name, b.score_ms, b.achieved_at, b.verified FROM service_bests b "
    "JOIN service_players p ON p.id = b.player_id ";

BoardEntry EntryFrom(const SqlRow& row) {
    return {0, row.Int(0), row.Text(1), row.Int(2), row.Int(3), row.Int(4) != 0};
}

std::string CursorOf(const BoardEntry& entry) {
    return std::to_string(entry.scoreMs) + "." + std::to_string(entry.achievedAt) + "." +
           std::to_string(entry.playerId);
}

// Reads back what CursorOf writes: "61234.5000.7" gives {61234, 5000, 7}. The loop also runs with
// `start` at the very end, so a trailing dot leaves an empty last part, which ParseInt turns down.
std::vector<int64_t> ParseCursor(std::string_view cursor) {
    std::vector<int64_t> parts;
    for (size_t start = 0; start <= cursor.size();) {
        const size_t dot = std::min(cursor.find('.', start), cursor.size());
        const auto part = ParseInt(cursor.substr(start, dot - start));
        if (!part || parts.size() == 3) throw Refusal("the cursor is damaged");
        parts.push_back(*part);
        start = dot + 1;
    }
    if (parts.size() != 3) throw Refusal("the cursor is damaged");
    return parts;
}

void RequireBoard(int board) {
    if (board < 0 || board > kCheckpoints) throw Refusal("no such board");
}

int ClampLimit(int limit) { return std::clamp(limit, 1, Leaderboards::kMaxLimit); }

}  // namespace

bool Leaderboards::Post(int board, int64_t player, int64_t scoreMs, bool verified, int64_t unixMs) {
    RequireBoard(board);
    if (scoreMs < 1 || scoreMs > kMaxScoreMs) throw Refusal("the score is not a time of this course");
    bool improved = false;
    sql_.Transaction([&] {
        // Takes the player's row lock first: two servers posting for one player would otherwise both read
        // the old best and both move its histogram count.
        sql_.Run("UPDATE service_players SET seen_at = ?2 WHERE id = ?1", {player, unixMs});
        for (Window window : kWindows) {
            const Key key = KeyOf(board, window, unixMs);
            std::vector<SqlValue> values = Values(key);
            values.emplace_back(player);
            const SqlRows old = sql_.Run(
                "SELECT score_ms FROM service_bests WHERE board = ?1 AND span = ?2 AND period = ?3 AND "
                "player_id = ?4",
                values);
            // A tie keeps the old row and its earlier time. Windows are judged one by one: with an
            // all-time best of 60000, a first 61000 today enters the day's board, yet Post returns
            // false.
            if (!old.empty() && old[0].Int(0) <= scoreMs) continue;
            values.insert(values.end(), {scoreMs, unixMs, int64_t{verified}});
            sql_.Run(
                "INSERT INTO service_bests (board, span, period, player_id, score_ms, achieved_at, verified) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (board, span, period, player_id) DO UPDATE "
                "SET "
                "score_ms = excluded.score_ms, achieved_at = excluded.achieved_at, verified = "
                "excluded.verified",
                values);
            // Moves the player from the old score's buckets to the new one's; without the -1 they
            // would be counted twice.
            if (!old.empty()) Count(key, old[0].Int(0), -1);
            Count(key, scoreMs, 1);
            if (window == Window::All) improved = true;
        }
    });
    return improved;
}

BoardPage Leaderboards::Top(int board, Window window, int64_t unixMs, int limit, std::string_view cursor) {
    RequireBoard(board);
    const Key key = KeyOf(board, window, unixMs);
    // Sorts before every entry, since Post turns down scores under 1.
    Position from{-1, -1, -1};
    if (!cursor.empty()) {
        const auto parts = ParseCursor(cursor);
        from = {parts[0], parts[1], parts[2]};
    }
    limit = ClampLimit(limit);
    BoardPage page{Players(board, window, unixMs), After(key, from, limit), std::nullopt};
    Rank(key, page.entries);
    // A full page may happen to be the last, and then the next call returns no entries. The test
    // needs the clamped limit, the one After was given.
    if (static_cast<int>(page.entries.size()) == limit) page.next = CursorOf(page.entries.back());
    return page;
}

BoardPage Leaderboards::Around(int board, Window window, int64_t unixMs, int64_t player, int limit) {
    RequireBoard(board);
    const Key key = KeyOf(board, window, unixMs);
    const auto mine = EntryOf(key, player);
    if (!mine) return Top(board, window, unixMs, limit, "");
    limit = ClampLimit(limit);
    const Position at{mine->scoreMs, mine->achievedAt, mine->playerId};
    // Asks for the whole rest of the page on both sides, as either one may turn out empty.
    std::vector<BoardEntry> before = Before(key, at, limit - 1);
    std::vector<BoardEntry> after = After(key, at, limit - 1);
    // As many ahead as behind, and the rest of the page from whichever side has more.
    size_t ahead = std::min(before.size(), static_cast<size_t>(limit - 1) / 2);
    const size_t behind = std::min(after.size(), static_cast<size_t>(limit - 1) - ahead);
    // Hands `ahead` the places that `behind` could not fill. With a limit of 10, 9 before and 2
    // after: ahead = min(9, 4) = 4, behind = min(2, 5) = 2, then ahead = min(9, 7) = 7.
    ahead = std::min(before.size(), static_cast<size_t>(limit - 1) - behind);
    BoardPage page{Players(board, window, unixMs), {}, std::nullopt};
    // Before returns the nearest entry first, so the end of the reversed range holds the nearest
    // ones, now in board order.
    page.entries.assign(before.rend() - static_cast<long>(ahead), before.rend());
    page.entries.push_back(*mine);
    page.entries.insert(page.entries.end(), after.begin(), after.begin() + static_cast<long>(behind));
    Rank(key, page.entries);
    if (behind < after.size()) page.next = CursorOf(page.entries.back());
    return page;
}

std::optional<int64_t> Leaderboards::RankOf(int board, Window window, int64_t unixMs, int64_t player) {
    RequireBoard(board);
    const Key key = KeyOf(board, window, unixMs);
    const auto mine = EntryOf(key, player);
    if (!mine) return std::nullopt;
    return 1 + Better(key, mine->scoreMs);
}

// Sums level 0 alone, because each best is counted again at level 1. A board without rows has a
// null sum, which COALESCE turns into 0.
int64_t Leaderboards::Players(int board, Window window, int64_t unixMs) {
    RequireBoard(board);
    return sql_
        .Run(
            "SELECT COALESCE(SUM(n), 0) FROM service_score_counts "
            "WHERE board = ?1 AND span = ?2 AND period = ?3 AND level = 0",
            Values(KeyOf(board, window, unixMs)))
        .at(0)
        .Int(0);
}

std::vector<std::pair<int, int64_t>> Leaderboards::BestsOf(int64_t player) {
    std::vector<std::pair<int, int64_t>> bests;
    for (const SqlRow& row : sql_.Run(
             "SELECT board, score_ms FROM service_bests WHERE span = 0 AND period = 0 AND player_id = ?1 "
             "ORDER BY board",
             {player})) {
        bests.emplace_back(static_cast<int>(row.Int(0)), row.Int(1));
    }
    return bests;
}

Leaderboards::Key Leaderboards::KeyOf(int board, Window window, int64_t unixMs) const {
    return {board, window, PeriodOf(window, unixMs)};
}

// The order matters: queries bind these as ?1 to ?3, and callers append their own from ?4 on.
std::vector<SqlValue> Leaderboards::Values(const Key& key) const {
    return {int64_t{key.board}, static_cast<int64_t>(key.window), key.period};
}

std::optional<BoardEntry> Leaderboards::EntryOf(const Key& key, int64_t player) {
    std::vector<SqlValue> values = Values(key);
    values.emplace_back(player);
    const SqlRows rows =
        sql_.Run(std::string(kEntryColumns) +
                     "WHERE b.board = ?1 AND b.span = ?2 AND b.period = ?3 AND b.player_id = ?4",
                 values);
    if (rows.empty()) return std::nullopt;
    return EntryFrom(rows[0]);
}

// Compares the three columns as one row value, in the same order as the sort and the
// service_bests_order index. The entry at `from` itself is left out, and equal scores are split by
// time, then id.
std::vector<BoardEntry> Leaderboards::After(const Key& key, const Position& from, int limit) {
    std::vector<SqlValue> values = Values(key);
    values.insert(values.end(), {from.scoreMs, from.achievedAt, from.playerId, int64_t{limit}});
    std::vector<BoardEntry> entries;
    for (const SqlRow& row :
         sql_.Run(std::string(kEntryColumns) + "WHERE b.board = ?1 AND b.span = ?2 AND b.period = ?3 AND "
                                               "(b.score_ms, b.achieved_at, b.player_id) > (?4, ?5, ?6) "
                                               "ORDER BY b.score_ms, b.achieved_at, b.player_id LIMIT ?7",
                  values)) {
        entries.push_back(EntryFrom(row));
    }
    return entries;
}

// Sorts downwards so that the limit keeps the entries nearest to `from` and not the top of the
// board. The result is therefore nearest first.
std::vector<BoardEntry> Leaderboards::Before(const Key& key, const Position& from, int limit) {
    std::vector<SqlValue> values = Values(key);
    values.insert(values.end(), {from.scoreMs, from.achievedAt, from.playerId, int64_t{limit}});
    std::vector<BoardEntry> entries;
    for (const SqlRow& row :
         sql_.Run(std::string(kEntryColumns) +
                      "WHERE b.board = ?1 AND b.span = ?2 AND b.period = ?3 AND "
                      "(b.score_ms, b.achieved_at, b.player_id) < (?4, ?5, ?6) "
                      "ORDER BY b.score_ms DESC, b.achieved_at DESC, b.player_id DESC LIMIT ?7",
                  values)) {
        entries.push_back(EntryFrom(row));
    }
    return entries;
}

// Counts the strictly lower scores in two parts. For 61234, level 0 gives the buckets below 61,
// and level 1 gives 61000 up to but not including 61234. Bucket 61 of level 0 is no use here, as
// it also holds the slower times of that second.
int64_t Leaderboards::Better(const Key& key, int64_t scoreMs) {
    std::vector<SqlValue> values = Values(key);
    values.emplace_back(scoreMs / kSecond);
    const int64_t wholeSeconds =
        sql_.Run(
                "SELECT COALESCE(SUM(n), 0) FROM service_score_counts WHERE board = ?1 "
                "AND span = ?2 AND period = ?3 AND level = 0 AND bucket < ?4",
                values)
            .at(0)
            .Int(0);
    values.back() = scoreMs / kSecond * kSecond;
    values.emplace_back(scoreMs);
    const int64_t sameSecond =
        sql_.Run(
                "SELECT COALESCE(SUM(n), 0) FROM service_score_counts WHERE board = ?1 "
                "AND span = ?2 AND period = ?3 AND level = 1 AND bucket >= ?4 AND bucket < ?5",
                values)
            .at(0)
            .Int(0);
    return wholeSeconds + sameSecond;
}

// Needs entries that are neighbours in board order, since it queries for the first and counts on
// from there. With scores 50, 60, 60, 70 and a page starting at the second 60, firstRank is 2 and
// tiedAhead is 1, so the 70 gets 2 + 1 + 1 = 4.
void Leaderboards::Rank(const Key& key, std::vector<BoardEntry>& entries) {
    if (entries.empty()) return;
    const BoardEntry& first = entries.front();
    const int64_t firstRank = 1 + Better(key, first.scoreMs);
    // The first entry's place on the board: its rank, after those with its score that came before it.
    std::vector<SqlValue> values = Values(key);
    values.insert(values.end(), {first.scoreMs, first.achievedAt, first.playerId});
    const int64_t tiedAhead = sql_.Run(
                                      "SELECT COUNT(*) FROM service_bests WHERE board = ?1 AND span = ?2 AND "
                                      "period = ?3 AND score_ms = ?4 AND (achieved_at, player_id) < (?5, ?6)",
                                      values)
                                  .at(0)
                                  .Int(0);
    entries[0].rank = firstRank;
    for (size_t i = 1; i < entries.size(); ++i) {
        entries[i].rank = entries[i].scoreMs == entries[i - 1].scoreMs
                              ? entries[i - 1].rank
                              : firstRank + tiedAhead + static_cast<int64_t>(i);
    }
}

// Adds `change` to one bucket per level, creating it if needed: 61234 touches bucket 61 of level 0
// and bucket 61234 of level 1. A bucket that drops to 0 keeps its row, which adds nothing to the
// sums.
void Leaderboards::Count(const Key& key, int64_t scoreMs, int64_t change) {
    for (const auto& [level, bucket] : {std::pair{0, scoreMs / kSecond}, std::pair{1, scoreMs}}) {
        std::vector<SqlValue> values = Values(key);
        values.insert(values.end(), {int64_t{level}, bucket, change});
        sql_.Run(
            "INSERT INTO service_score_counts (board, span, period, level, bucket, n) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (board, span, period, level, bucket) "
            "DO UPDATE SET n = service_score_counts.n + excluded.n",
            values);
    }
}

}  // namespace service
