/*
 * Times four reads of one large leaderboard on either backend, three through the service's
 * leaderboard calls and one as direct SQL. The benchmark argument picks the backend in BoardFor,
 * which builds that board on first use and hands the same one to later benchmarks, so they must
 * leave its rows unchanged. The players asked for come from a generator that starts afresh in each
 * benchmark run.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "service/GamesService.h"
#include "service/SqliteSql.h"
#include "service/postgres/PostgresSql.h"

// A player's rank, the top 10 and the page around a player on a board of a million players, on SQLite (a
// file in WAL mode, as the server keeps it) and on PostgreSQL when FLICKBALL_BENCH_POSTGRES (or the tests'
// FLICKBALL_TEST_POSTGRES) names a server. Beside them, the plain count of better scores that the histogram
// replaces, through the covering index.

namespace {

// kFill spells out both this count and board 7 as literals, so they must change together. Its
// formula gives player 1 a score of 37919 ms, counted in bucket 37 at level 0 and bucket 37919 at
// level 1.
constexpr int64_t kPlayers = 1'000'000;
constexpr int kBoard = 7;

// Scores spread over 30 to 90 s, many of them equal, as a million players' times of one segment would be.
constexpr const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
    "INSERT INTO service_players (id, token_hash, name, created_at, seen_at) SELECT i, 'x', 'p' || i, 0, 0 "
    "FROM n;"
    "INSERT INTO service_bests (board, span, period, player_id, score_ms, achieved_at, verified) "
    " SELECT 7, 0, 0, id, 30000 + (id * 7919) % 60000, id, 0 FROM service_players;"
    "INSERT INTO service_score_counts (board, span, period, level, bucket, n) "
    " SELECT 7, 0, 0, 0, score_ms / 1000, COUNT(*) FROM service_bests GROUP BY score_ms / 1000;"
    "INSERT INTO service_score_counts (board, span, period, level, bucket, n) "
    " SELECT 7, 0, 0, 1, score_ms, COUNT(*) FROM service_bests GROUP BY score_ms;"
    "UPDATE service_counters SET n = 1000000 WHERE name = 'players';";

// A board's database, gone with the program: the file removed, the schema dropped.
struct Board {
    Board() = default;
    Board(const Board&) = delete;
    // The order matters: the schema is dropped over a live connection, games goes before the sql
    // it was built on, and sql is released before its file is removed.
    ~Board() {
        if (!schema.empty()) sql->Exec("DROP SCHEMA " + schema + " CASCADE");
        games.reset();
        sql.reset();
        for (const char* end : {"", "-wal", "-shm"}) {
            if (!file.empty()) std::filesystem::remove(file.string() + end);
        }
    }

    std::unique_ptr<service::Sql> sql;
    std::unique_ptr<service::GamesService> games;
    std::filesystem::path file;
    std::string schema;
};

Board& SqliteBoard() {
    // The library may call a benchmark several times to settle its iteration count; the static
    // spares refilling the board each time.
    static Board board;
    if (!board.sql) {
        board.file = std::filesystem::temp_directory_path() /
                     ("flickball-rank-bench-" + std::to_string(::getpid()) + ".db");
        board.sql = std::make_unique<service::SqliteSql>(service::SqliteSql::OpenFile(board.file.string()));
        board.games = std::make_unique<service::GamesService>(*board.sql);
        // The fill inserts into tables it does not create, so it runs after the service is
        // constructed. ANALYZE then gives the query planner statistics on the filled tables.
        board.sql->Exec(std::string("BEGIN;") + kFill + "COMMIT; ANALYZE;");
    }
    return board;
}

const char* PostgresUrl() {
    for (const char* name : {"FLICKBALL_BENCH_POSTGRES", "FLICKBALL_TEST_POSTGRES"}) {
        // A variable set to nothing counts as unset, and the search goes on to the next name.
        if (const char* url = std::getenv(name); url && *url) return url;
    }
    return nullptr;
}

Board* PostgresBoard() {
    // The lambda runs once, and a null result is kept too.
    static std::unique_ptr<Board> board = []() -> std::unique_ptr<Board> {
        const char* url = PostgresUrl();
        if (!url) return nullptr;
        auto made = std::make_unique<Board>();
        made->sql = std::make_unique<service::PostgresSql>(url);
        made->schema = "rank_bench_" + std::to_string(::getpid());
        // The search path makes the unqualified table names in kFill land in this schema, so it is
        // set first.
        made->sql->Exec("CREATE SCHEMA " + made->schema + "; SET search_path TO " + made->schema);
        made->games = std::make_unique<service::GamesService>(*made->sql);
        made->sql->Exec(std::string("BEGIN;") + kFill + "COMMIT; ANALYZE;");
        return made;
    }();
    return board.get();
}

Board* BoardFor(benchmark::State& state) {
    if (state.range(0) == 0) return &SqliteBoard();
    Board* board = PostgresBoard();
    if (!board) state.SkipWithError("no PostgreSQL server (FLICKBALL_BENCH_POSTGRES)");
    return board;
}

// Players spread over the board, the same sequence for every backend.
int64_t NextPlayer(uint64_t& seed) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The shift keeps the top 31 bits, as the low bits of such a generator repeat quickly. The
    // modulo plus 1 gives 1 to 1,000,000, the ids kFill inserts.
    return 1 + static_cast<int64_t>((seed >> 33) % kPlayers);
}

void BM_RankOfAPlayerOf1M(benchmark::State& state) {
    Board* board = BoardFor(state);
    if (!board) return;
    uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            board->games->leaderboards.RankOf(kBoard, service::Window::All, 0, NextPlayer(seed)));
    }
}

void BM_PlainCountOfBetterScoresOf1M(benchmark::State& state) {
    Board* board = BoardFor(state);
    if (!board) return;
    uint64_t seed = 1;
    for (auto _ : state) {
        // Recomputing the score by kFill's formula saves a lookup in the timed loop. Player 1 has
        // 37919: 7919 lower values are in use, each by 16 or 17 players, so the count covers about
        // 132,000 rows.
        const int64_t score = 30000 + (NextPlayer(seed) * 7919) % 60000;
        benchmark::DoNotOptimize(
            board->sql->Run("SELECT COUNT(*) FROM service_bests WHERE board = ?1 AND span = 0 AND period = 0 "
                            "AND score_ms < ?2",
                            {int64_t{kBoard}, score}));
    }
}

void BM_Top10Of1M(benchmark::State& state) {
    Board* board = BoardFor(state);
    if (!board) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board->games->leaderboards.Top(kBoard, service::Window::All, 0, 10, ""));
    }
}

void BM_TenAroundAPlayerOf1M(benchmark::State& state) {
    Board* board = BoardFor(state);
    if (!board) return;
    uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            board->games->leaderboards.Around(kBoard, service::Window::All, 0, NextPlayer(seed), 10));
    }
}

// 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_RankOfAPlayerOf1M)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCountOfBetterScoresOf1M)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Top10Of1M)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenAroundAPlayerOf1M)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
