/*
 * Checks that unlocked achievements, best scores and the player id live in the records file apart
 * from the key/value entries. A ServiceRecords is built without naming a store, so its results
 * depend on whether a current KeyValueStore is set at the time. The fixture owns that store, and
 * Reopen plays the part of a new run of the game on the same folder. The last test goes through
 * the whole path, from GameServices requests made over several frames to the JSON that a later run
 * reads back.
 */
#include <gtest/gtest.h>

#include "platform/services/GameServices.h"
#include "platform/services/ServiceRecords.h"
#include "platform/services/ServicesSnapshot.h"
#include "services/ServicesWorld.h"
#include "store/StoreFixture.h"

using engine::KeyValueStore;
using engine::ServiceRecords;
using Scores = std::vector<std::pair<std::string, int64_t>>;

namespace {

class ServiceRecordsTest : public StoreFixture {
  protected:
    // The old store is dropped before the folder is opened again, so what the new one reads must
    // come from disk. The current pointer is cleared first because it does not own the store.
    void Reopen() {
        KeyValueStore::SetCurrent(nullptr);
        store.reset();
        store = KeyValueStore::Open(dir);
        KeyValueStore::SetCurrent(store.get());
    }
    void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

    std::unique_ptr<KeyValueStore> store;
};

TEST_F(ServiceRecordsTest, RecordsSurviveReopeningAndErasingTheEntries) {
    Reopen();
    std::string id;
    {
        ServiceRecords records;
        EXPECT_TRUE(records.Unlock("achievement_7"));
        EXPECT_TRUE(records.PostScore("leaderboard_7", 41270));
        id = records.PlayerId("alice");
        store->SetString("CheckPoint_7", "true");
    }
    // DeleteAll empties the key/value entries only; the unlock, the score and the id must still be
    // there after the reopening.
    ASSERT_TRUE(store->DeleteAll());
    Reopen();
    ServiceRecords records;
    EXPECT_TRUE(store->List().empty());
    EXPECT_EQ(records.UnlockedAchievements(), std::vector<std::string>{"achievement_7"});
    EXPECT_EQ(records.BestScores(), (Scores{{"leaderboard_7", 41270}}));
    // The id is the stored one, whoever asks later.
    EXPECT_EQ(records.PlayerId("bob"), id);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ServiceRecordsTest, WithoutAStoreRecordsLastForTheSessionOnly) {
    ServiceRecords session;
    session.Unlock("a");
    session.PostScore("b", 10);
    EXPECT_EQ(session.UnlockedAchievements(), std::vector<std::string>{"a"});
    ServiceRecords next;
    EXPECT_TRUE(next.UnlockedAchievements().empty());
    EXPECT_TRUE(next.BestScores().empty());
    EXPECT_EQ(next.PlayerId("alice"), session.PlayerId("alice"));
    EXPECT_NE(next.PlayerId("alice"), ServiceRecords().PlayerId("bob"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ServiceRecordsTest, SnapshotShowsWhatTheClientStoredAcrossRuns) {
    Reopen();
    {
        ServicesWorld run;
        EXPECT_EQ(engine::ServicesSnapshot(run.world),
                  nlohmann::json::parse(R"({"achievements": [], "scores": {}})"));
        auto& services = run.world.Service<engine::GameServices>();
        services.Activate();
        services.Authenticate([](bool) {});
        run.Frames(2);
        services.ReportProgress("achievement_2", 100.0, [](bool) {});
        services.ReportScore(9000, "leaderboard_2", [](bool) {});
        // The later, lower score is the one expected below: of 9000 and 8000 the snapshot keeps
        // 8000.
        services.ReportScore(8000, "leaderboard_2", [](bool) {});
        run.Frames(2);
    }
    Reopen();
    ServicesWorld next;
    EXPECT_EQ(
        engine::ServicesSnapshot(next.world),
        nlohmann::json::parse(R"({"achievements": ["achievement_2"], "scores": {"leaderboard_2": 8000}})"));
}

}  // namespace
