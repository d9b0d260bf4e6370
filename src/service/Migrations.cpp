#include "service/Migrations.h"

#include <array>

namespace service {
namespace {

// Written once for SQLite and PostgreSQL. Never edit a migration that has shipped: add the next one.
// Boards: 0 the total, 1…26 the checkpoints. Spans: 0 all time, 1 a UTC week, 2 a UTC day; `period` numbers
// the week or the day since 1970 (0 for all time). Every (board, span, period) keeps each player's best and
// a histogram of the bests, by whole seconds (level 0) and by milliseconds (level 1), from which a rank is
// summed without counting the players ahead.
constexpr std::array kMigrations = {
    "CREATE TABLE service_counters (name TEXT PRIMARY KEY, n BIGINT NOT NULL);"
    "INSERT INTO service_counters (name, n) VALUES ('players', 0);"
    "CREATE TABLE service_players ("
    " id BIGINT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL,"
    " created_at BIGINT NOT NULL, seen_at BIGINT NOT NULL);"
    "CREATE TABLE service_unlocks ("
    " player_id BIGINT NOT NULL, achievement INTEGER NOT NULL, unlocked_at BIGINT NOT NULL,"
    " PRIMARY KEY (player_id, achievement));"
    "CREATE TABLE service_unlock_counts (achievement INTEGER PRIMARY KEY, n BIGINT NOT NULL);"
    "CREATE TABLE service_bests ("
    " board INTEGER NOT NULL, span INTEGER NOT NULL, period BIGINT NOT NULL, player_id BIGINT NOT NULL,"
    " score_ms BIGINT NOT NULL, achieved_at BIGINT NOT NULL, verified INTEGER NOT NULL,"
    " PRIMARY KEY (board, span, period, player_id));"
    "CREATE INDEX service_bests_order ON service_bests (board, span, period, score_ms, achieved_at, "
    "player_id);"
    "CREATE TABLE service_score_counts ("
    " board INTEGER NOT NULL, span INTEGER NOT NULL, period BIGINT NOT NULL, level INTEGER NOT NULL,"
    " bucket BIGINT NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (board, span, period, level, bucket));",
};

int Version(Sql& sql) {
    sql.Exec("CREATE TABLE IF NOT EXISTS service_schema (version INTEGER PRIMARY KEY)");
    return static_cast<int>(sql.Run("SELECT COALESCE(MAX(version), 0) FROM service_schema").at(0).Int(0));
}

int MigrateOnce(Sql& sql) {
    int version = Version(sql);
    while (version < SchemaVersion()) {
        sql.Transaction([&] {
            // Read again inside the transaction: another process may have migrated meanwhile.
            version = Version(sql);
            if (version >= SchemaVersion()) return;
            sql.Exec(kMigrations[static_cast<size_t>(version)]);
            sql.Run("INSERT INTO service_schema (version) VALUES (?1)", {int64_t{version + 1}});
            ++version;
        });
    }
    return version;
}

}  // namespace

int SchemaVersion() { return static_cast<int>(kMigrations.size()); }

int Migrate(Sql& sql) {
    try {
        return MigrateOnce(sql);
    } catch (const SqlError&) {
        // Two servers starting on one new database: the one that lost the race finds the schema in place.
        return MigrateOnce(sql);
    }
}

}  // namespace service
