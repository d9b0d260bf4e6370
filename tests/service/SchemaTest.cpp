/*
 * Checks that opening a service on an already migrated database is harmless, and that a failed
 * transaction is undone in full, on each backend.
 */
#include "ServiceDatabase.h"
#include "service/Migrations.h"

namespace {

class SchemaTest : public ServiceDatabase {};

TEST_P(SchemaTest, MigratingAgainKeepsTheDataAndANewerSchemaIsRefused) {
    const auto alice = games->players.Create("alice", 1);
    EXPECT_EQ(service::Migrate(*sql), service::SchemaVersion());
    service::GamesService again(*sql);
    EXPECT_EQ(again.players.Authenticate(alice.token)->name, "alice");

    // Records a version one above what this build knows, after which constructing a service must
    // fail.
    sql->Run("INSERT INTO service_schema (version) VALUES (?1)", {int64_t{service::SchemaVersion() + 1}});
    EXPECT_THROW(service::GamesService newer(*sql), service::SqlError);
}

TEST_P(SchemaTest, AFailedTransactionLeavesNothingBehind) {
    EXPECT_THROW(sql->Transaction([&] {
        games->players.Create("alice", 1);
        sql->Run("SELECT no_such_column FROM service_players");
    }),
                 service::SqlError);
    EXPECT_EQ(games->players.Count(), 0);
    // Bob gets id 1, so alice's id was given back too. An id drawn from a PostgreSQL sequence
    // would not be, since sequences do not roll back.
    EXPECT_EQ(games->players.Create("bob", 1).player.id, 1);
}

SERVICE_BACKENDS(SchemaTest);

}  // namespace
