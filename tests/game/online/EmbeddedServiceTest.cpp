/*
 * Runs the game services client on the embedded service and checks what lasts from one run of the
 * game to the next. Each ServicesWorld stands for one run, and Reopen closes the store and opens
 * it again on the same directory. The tests sign in, report, and run frames so that the answers
 * arrive; then they read the result through the snapshot or straight from the tables with SQL.
 */
#include <gtest/gtest.h>

#include "online/GooglePlayGameServiceID.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesSnapshot.h"
#include "service/Sha256.h"
#include "services/ServicesWorld.h"
#include "store/StoreFixture.h"

using engine::GameServices;
using engine::KeyValueStore;

namespace {

const std::string kAch2(GooglePlayGameServiceID::AchievementID_CheckPoint[2]);
const std::string kBoard2(GooglePlayGameServiceID::AchievementID_LeaderboardIDTime[2]);
const std::string kTotal(GooglePlayGameServiceID::AchievementID_LeaderboardIDTotalTime);

// The game's client on the embedded service, on records.db in a data directory of its own.
class EmbeddedServiceTest : public StoreFixture {
  protected:
    void Reopen() {
        // The current pointer is cleared before the store is destroyed, so it never refers to a
        // dead object. The old store is also gone before Open, so this fixture does not hold the
        // same database twice.
        KeyValueStore::SetCurrent(nullptr);
        store.reset();
        store = KeyValueStore::Open(dir);
        KeyValueStore::SetCurrent(store.get());
    }
    // The store member is destroyed only with the fixture, after this runs, so the global pointer
    // has to be cleared here.
    void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

    // A run of the game: signs in and returns the player's id.
    static std::string SignIn(ServicesWorld& run) {
        auto& services = run.world.Service<GameServices>();
        services.Activate();
        services.Authenticate([](bool) {});
        // The answer to Authenticate arrives while frames run, and the user id is read only after
        // that.
        run.Frames(2);
        EXPECT_TRUE(services.signedIn());
        return services.userId();
    }
    // Returns the first column of every row as text, in the order the query gives; a query without
    // rows gives an empty list.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        auto select = store->database().Prepare(sql);
        while (select.Step()) values.push_back(select.Text(0));
        return values;
    }

    std::unique_ptr<KeyValueStore> store;
};

TEST_F(EmbeddedServiceTest, FirstSignInMakesTheAccountAndErasingTheRecordsKeepsIt) {
    Reopen();
    std::string id;
    {
        // The inner scope ends this run before the tables are read and the records erased.
        ServicesWorld run;
        id = SignIn(run);
        EXPECT_FALSE(run.world.Service<GameServices>().userName().empty());
        store->SetString("CheckPoint_2", "true");
    }
    const std::vector<std::string> tokens = Column("SELECT token FROM services_account");
    ASSERT_EQ(tokens.size(), 1u);
    // The service keeps the secret's hash only; the game keeps the token, apart from the records.
    const std::string secret = tokens[0].substr(tokens[0].find('.') + 1);
    EXPECT_EQ(Column("SELECT token_hash FROM service_players"),
              std::vector<std::string>{service::Sha256Hex(secret)});
    for (const auto& entry : store->List())
        EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.key;

    // This erases the game's records, such as CheckPoint_2, but not the account's table. The next
    // run therefore signs in as the same player, and signing in adds no record of its own.
    ASSERT_TRUE(store->DeleteAll());
    Reopen();
    ServicesWorld next;
    EXPECT_EQ(SignIn(next), id);
    EXPECT_TRUE(store->List().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EmbeddedServiceTest, SnapshotShowsWhatTheClientStoredAcrossRuns) {
    Reopen();
    {
        ServicesWorld run;
        // Before the first sign-in both parts are present but empty. The expected value is parsed
        // from text to tell the empty array from the empty object.
        EXPECT_EQ(engine::ServicesSnapshot(run.world),
                  nlohmann::json::parse(R"({"achievements": [], "scores": {}})"));
        SignIn(run);
        auto& services = run.world.Service<GameServices>();
        services.ReportProgress(kAch2, 100.0, [](bool) {});
        // The lowest time wins: 9000 is replaced by 8000, and the later 9500 changes nothing.
        services.ReportScore(9000, kBoard2, [](bool) {});
        services.ReportScore(8000, kBoard2, [](bool) {});
        services.ReportScore(9500, kBoard2, [](bool) {});
        services.ReportScore(200000, kTotal, [](bool) {});
        run.Frames(2);
    }
    Reopen();
    // Read before this run signs in: they are the account's, kept in records.db.
    ServicesWorld next;
    EXPECT_EQ(engine::ServicesSnapshot(next.world),
              (nlohmann::json{{"achievements", {kAch2}}, {"scores", {{kBoard2, 8000}, {kTotal, 200000}}}}));
}

TEST_F(EmbeddedServiceTest, UnknownIdentifiersAndImpossibleTimesFail) {
    ServicesWorld run;
    SignIn(run);
    auto& services = run.world.Service<GameServices>();
    std::vector<bool> answers;
    auto record = [&](bool success) { answers.push_back(success); };
    services.ReportProgress("no_such_achievement", 100.0, record);
    services.ReportScore(1000, "no_such_board", record);
    // A time of 0 is refused on a known board. The next report, 1000 on the same board, succeeds,
    // which shows that the time was the reason.
    services.ReportScore(0, kBoard2, record);
    services.ReportScore(1000, kBoard2, record);
    // The callback writes to answers by reference, so the vector has to outlive these frames.
    run.Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EmbeddedServiceTest, TheLocalProfileOfEarlierVersionsIsTakenOver) {
    Reopen();
    // Builds the old tables by hand before a world exists, so that the run below finds them as an
    // earlier version would have left them.
    store->database().Exec(
        "CREATE TABLE services_player (slot INTEGER PRIMARY KEY CHECK (slot = 1), user_id TEXT NOT NULL);"
        "CREATE TABLE services_achievements (id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE services_scores (leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL) WITHOUT "
        "ROWID;"
        "INSERT INTO services_player VALUES (1, 'local-0123456789abcdef');"
        "INSERT INTO services_achievements VALUES ('achievement_checkpoint_02'), ('something_else');"
        "INSERT INTO services_scores VALUES ('leaderboard_checkpoint_02_time', 7000), "
        "('leaderboard_total_time', 0);");
    ServicesWorld run;
    SignIn(run);
    // Of the two achievements only the known one is taken over, and of the two scores only 7000,
    // because a time of 0 does not count.
    EXPECT_EQ(engine::ServicesSnapshot(run.world),
              (nlohmann::json{{"achievements", {kAch2}}, {"scores", {{kBoard2, 7000}}}}));
    // The pattern matches services_scores, which must be gone after the takeover, but not
    // services_account.
    EXPECT_TRUE(Column("SELECT name FROM sqlite_master WHERE name LIKE 'services_s%'").empty());
}

}  // namespace
