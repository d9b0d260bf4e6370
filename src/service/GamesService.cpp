/*
 * Builds the players, achievements and leaderboards over one connection once its schema is ready.
 */
#include "service/GamesService.h"

#include <string>

#include "service/Migrations.h"

namespace service {
namespace {

Sql& Migrated(Sql& sql) {
    if (const int version = Migrate(sql); version > SchemaVersion()) {
        throw SqlError("the database has schema " + std::to_string(version) + ", newer than this program's " +
                       std::to_string(SchemaVersion()));
    }
    return sql;
}

}  // namespace

// `players` is declared first, so the migration runs before the other two members are built.
GamesService::GamesService(Sql& sql) : players(Migrated(sql)), achievements(sql), leaderboards(sql) {}

}  // namespace service
