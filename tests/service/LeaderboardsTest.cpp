/*
 * Checks the leaderboards on each backend: which time is kept, how ties are ranked, how a list is
 * paged, and where the week and day windows begin. The tests post times for freshly created
 * players and read them back through Top, Around, RankOf, Players and BestsOf. The largest test
 * keeps its own model of the best times and compares each view with it. Times of posting are
 * passed in explicitly, so nothing depends on the clock.
 */
#include <algorithm>
#include <map>
#include <random>

#include "ServiceDatabase.h"
#include "service/Refusal.h"

using service::BoardEntry;
using service::Window;

namespace {

// Friday 2025-12-26 00:00:00 UTC.
constexpr int64_t kFriday = 1'766'707'200'000;
// Milliseconds, like the scores and the times of posting.
constexpr int64_t kDay = 86'400'000;
constexpr int kBoard = 7;

class LeaderboardsTest : public ServiceDatabase {
  protected:
    int64_t Player(const std::string& name) { return games->players.Create(name, kFriday).player.id; }
    // Reduces a page to (player id, rank) pairs in listed order, so that one comparison checks
    // both order and ranks.
    std::vector<std::pair<int64_t, int64_t>> IdsAndRanks(const service::BoardPage& page) {
        std::vector<std::pair<int64_t, int64_t>> got;
        for (const BoardEntry& e : page.entries) got.emplace_back(e.playerId, e.rank);
        return got;
    }
};

TEST_P(LeaderboardsTest, KeepsEachPlayersBestAndSharesRanksBetweenEqualTimes) {
    const int64_t a = Player("a"), b = Player("b"), c = Player("c"), d = Player("d");
    auto& boards = games->leaderboards;
    // Post returns true only when the time became the player's best on the board.
    EXPECT_TRUE(boards.Post(kBoard, a, 50'000, false, kFriday));
    EXPECT_FALSE(boards.Post(kBoard, a, 60'000, false, kFriday + 1)) << "a worse time changes nothing";
    EXPECT_TRUE(boards.Post(kBoard, b, 40'000, false, kFriday + 2));
    EXPECT_TRUE(boards.Post(kBoard, c, 50'000, false, kFriday + 3));
    EXPECT_TRUE(boards.Post(kBoard, d, 70'000, false, kFriday + 4));
    // One millisecond under b's 40'000, so d moves from last place to first.
    EXPECT_TRUE(boards.Post(kBoard, d, 39'999, false, kFriday + 5));

    const auto page = boards.Top(kBoard, Window::All, kFriday, 10, "");
    EXPECT_EQ(page.players, 4);
    // Equal times share a rank; the one who got there first is listed first.
    EXPECT_EQ(IdsAndRanks(page), (std::vector<std::pair<int64_t, int64_t>>{{d, 1}, {b, 2}, {a, 3}, {c, 3}}));
    EXPECT_EQ(page.entries[0].scoreMs, 39'999);
    EXPECT_EQ(page.entries[0].name, "d");
    EXPECT_FALSE(page.entries[0].verified);
    // All four entries fit in the limit of 10, so there is no cursor for a further page.
    EXPECT_FALSE(page.next);
    EXPECT_EQ(boards.RankOf(kBoard, Window::All, kFriday, c), 3);
    // The next board is valid but c has no time on it, which gives no rank rather than a refusal.
    EXPECT_EQ(boards.RankOf(kBoard + 1, Window::All, kFriday, c), std::nullopt);
    EXPECT_EQ(boards.BestsOf(a), (std::vector<std::pair<int, int64_t>>{{kBoard, 50'000}}));
}

TEST_P(LeaderboardsTest, RanksPagesAndNeighboursAgreeWithTheFullOrder) {
    // Many equal times, across whole seconds, improved in random order.
    std::mt19937 random(7);
    // The model to compare with: each player's lowest score so far. Players who were never drawn
    // are absent, so it may hold fewer than 60.
    std::map<int64_t, int64_t> best;
    std::vector<int64_t> ids;
    ids.reserve(60);
    for (int i = 0; i < 60; ++i) ids.push_back(Player("p" + std::to_string(i)));
    for (int post = 0; post < 200; ++post) {
        const int64_t id = ids[random() % ids.size()];
        // Only 40 different scores are possible, from 9'000 to 12'783, so up to 60 players are
        // bound to collide often. Ties are what the paging and ranking below need to be tested on.
        const int64_t score = 9'000 + static_cast<int64_t>(random() % 40) * 97;
        // Each post has its own time, which leaves no doubt about who reached an equal score
        // first.
        games->leaderboards.Post(kBoard, id, score, false, kFriday + post);
        // emplace inserts only for a new player; otherwise it leaves the map alone and points at
        // the existing score, which is then lowered if the new one is better.
        auto [at, fresh] = best.emplace(id, score);
        if (!fresh) at->second = std::min(at->second, score);
    }
    // A rank is one more than the number of strictly better scores. For 10, 20, 20 and 30 that
    // gives 1, 2, 2 and 4: a tie leaves a gap after it. The id must already be in the model, as
    // best[id] would otherwise insert a zero.
    auto expectedRank = [&](int64_t id) {
        return 1 + std::count_if(best.begin(), best.end(),
                                 [&](const auto& other) { return other.second < best[id]; });
    };

    std::vector<BoardEntry> all;
    std::string cursor;
    // At 7 entries a page, 60 players need at most 9 pages. The bound of 100 ends the loop if a
    // cursor keeps leading to another page.
    for (int pages = 0; pages < 100; ++pages) {
        // A page of 7 can end in the middle of a tie, so the cursor must resume among equal scores
        // without repeating or dropping a player.
        const auto page = games->leaderboards.Top(kBoard, Window::All, kFriday, 7, cursor);
        EXPECT_EQ(page.players, static_cast<int64_t>(best.size()));
        all.insert(all.end(), page.entries.begin(), page.entries.end());
        if (!page.next) break;
        cursor = *page.next;
    }
    ASSERT_EQ(all.size(), best.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].scoreMs, best[all[i].playerId]);
        EXPECT_EQ(all[i].rank, expectedRank(all[i].playerId)) << i;
        EXPECT_EQ(games->leaderboards.RankOf(kBoard, Window::All, kFriday, all[i].playerId), all[i].rank);
        if (i > 0) {
            EXPECT_LE(all[i - 1].scoreMs, all[i].scoreMs);
        }
    }
    // Around a player: the page's entries are a run of the full order with the player in it.
    for (size_t at : {size_t{0}, size_t{1}, all.size() / 2, all.size() - 2, all.size() - 1}) {
        const auto page = games->leaderboards.Around(kBoard, Window::All, kFriday, all[at].playerId, 5);
        ASSERT_EQ(page.entries.size(), 5u) << at;
        // The player sits in the middle of the five, with two before and two after, except near
        // the ends, where the run shifts to stay full. With 58 entries, position 0 starts at 0, 29
        // at 27, and 57 at 53 rather than 55. The inner min keeps the unsigned subtraction from
        // wrapping below zero.
        const size_t first = std::min(at - std::min<size_t>(at, 2), all.size() - 5);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(page.entries[i].playerId, all[first + i].playerId) << at;
            EXPECT_EQ(page.entries[i].rank, all[first + i].rank) << at;
        }
    }
}

TEST_P(LeaderboardsTest, WeekAndDayWindowsStartAtMondayAndMidnightUtc) {
    const int64_t a = Player("a"), b = Player("b"), c = Player("c");
    auto& boards = games->leaderboards;
    const int64_t lastSunday = kFriday - 4 * kDay - 1;  // 23:59:59.999 on Sunday, the end of last week
    const int64_t thursday = kFriday - 1;
    boards.Post(kBoard, a, 10'000, false, lastSunday);
    boards.Post(kBoard, b, 20'000, false, thursday);
    boards.Post(kBoard, c, 30'000, false, kFriday);
    // Worse than a's 10'000 from last week, so the all-time best stays, yet it is a's best for
    // this week and this day. Each window therefore needs its own best: a is first in All, second
    // in Week with 25'000 behind b's 20'000, and first in Day.
    boards.Post(kBoard, a, 25'000, false, kFriday + 1);
    struct Case {
        Window window;
        std::vector<std::pair<int64_t, int64_t>> expected;
    };
    for (const Case& c2 :
         {Case{Window::All, {{a, 1}, {b, 2}, {c, 3}}}, Case{Window::Week, {{b, 1}, {a, 2}, {c, 3}}},
          Case{Window::Day, {{a, 1}, {c, 2}}}}) {
        // The time passed to Top selects which week or day is meant.
        const auto page = boards.Top(kBoard, c2.window, kFriday + 2, 10, "");
        EXPECT_EQ(IdsAndRanks(page), c2.expected) << service::WindowName(c2.window);
        EXPECT_EQ(page.players, static_cast<int64_t>(c2.expected.size()));
    }
    EXPECT_EQ(boards.Players(kBoard, Window::Day, kFriday + kDay), 0) << "a new day starts empty";
    EXPECT_EQ(boards.Players(kBoard, Window::Week, kFriday + 2 * kDay), 3) << "Sunday is still this week";
    EXPECT_EQ(boards.Players(kBoard, Window::Week, kFriday + 3 * kDay), 0) << "Monday starts a new week";
}

TEST_P(LeaderboardsTest, RefusesUnknownBoardsImpossibleTimesAndDamagedCursors) {
    const int64_t a = Player("a");
    auto& boards = games->leaderboards;
    // The nearest values outside the valid boards, 0 to 26.
    for (int board : {-1, 27}) EXPECT_THROW(boards.Post(board, a, 1000, false, kFriday), service::Refusal);
    // A score must be from 1 ms up to a whole day; the last value is one past that limit.
    for (int64_t score : {int64_t{0}, int64_t{-5}, int64_t{86'400'001}}) {
        EXPECT_THROW(boards.Post(kBoard, a, score, false, kFriday), service::Refusal) << score;
    }
    // Wrong numbers of parts, empty parts and a trailing dot are each refused, instead of being
    // read as a start from the top.
    for (const char* cursor : {"x", "1.2", "1.2.3.4", "1..3", ".1.2", "1.2.3."}) {
        EXPECT_THROW(boards.Top(kBoard, Window::All, kFriday, 10, cursor), service::Refusal) << cursor;
    }
    // Exactly one day is still accepted.
    EXPECT_TRUE(boards.Post(service::kTotalBoard, a, 86'400'000, false, kFriday));
    EXPECT_EQ(boards.Top(service::kTotalBoard, Window::All, kFriday, 1000, "").entries.size(), 1u);
}

SERVICE_BACKENDS(LeaderboardsTest);

}  // namespace
