/*
 * Tests the record keeping of SaveScript: which checkpoints were reached, the best time of each
 * and the current checkpoint. Calls go through SaveScript::instance(), which finds the component
 * in the loaded scene, and the results are checked through its getters, through the raw keys in
 * the store and through the log. The store has to be made current before the component is used.
 * Several tests empty the log first, so that only the lines of the call under test are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/replay/RunsTable.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SettingsTable.h"
#include "progress/SaveScript.h"

using namespace engine;

namespace {

// A scene whose "Ball" carries the store component, over an empty store made current.
class SaveScriptTest : public ::testing::Test {
  protected:
    // The store becomes current before the scene is loaded, so the component meets it from its
    // first moment.
    SaveScriptTest() : store(KeyValueStore::OpenInMemory()) {
        KeyValueStore::SetCurrent(store.get());
        t.Load("scene_01", [](World& w) { w.CreateObject("Ball").AddComponent<SaveScript>(); });
    }
    ~SaveScriptTest() override { KeyValueStore::SetCurrent(nullptr); }

    // The log lines written since the last call.
    std::vector<std::string> TakeLog() {
        // The texts are copied out before the entries are cleared, so the result outlives the
        // clearing.
        auto texts = t.log->Texts();
        t.log->entries.clear();
        return texts;
    }

    std::unique_ptr<KeyValueStore> store;
    TestWorld t;
};

TEST_F(SaveScriptTest, FreshInstallReadsEveryDefault) {
    SaveScript& save = SaveScript::instance();
    // Checkpoints run from 0 to 26, both included.
    for (int n = 0; n <= 26; ++n) {
        EXPECT_FALSE(save.IsCheckPoint(n)) << n;
        EXPECT_EQ(save.GetCheckPointTime(n), "--:--.--") << n;
    }
    EXPECT_EQ(save.GetCurrentCheckPoint(), -1);
    EXPECT_EQ(SaveScript::DEFAULT_TIME, "--:--.--");
}

// One call to SetCheckPoint and what it must leave behind: stored is the expected return value,
// storedTime the record after the call, whether or not the new time was taken, and log the exact
// lines in order.
struct Pass {
    std::string checkPointName;
    std::string time;
    bool stored;
    std::string storedTime;
    std::vector<std::string> log;
};

// Each row runs on the store the rows before it left.
TEST_F(SaveScriptTest, KeepsTheBetterTimeOfEachPass) {
    // Times are compared as the number their digits make: "00:39.90" gives 3990 and beats the
    // stored "00:41.27", which gives 4127. [A] logs the new time and [B] the stored one; a first
    // time has nothing to compare with and logs neither. An equal time is no improvement, so the
    // second row returns false. Reordering rows changes the expected results.
    const std::vector<Pass> passes = {
        {"CheckPoint_3", "00:41.27", true, "00:41.27", {"[チェックポイントタイム登録]"}},
        {"CheckPoint_3",
         "00:41.27",
         false,
         "00:41.27",
         {"[A]4127", "[B]4127", "[チェックポイントタイム未更新]"}},
        {"CheckPoint_3",
         "00:39.90",
         true,
         "00:39.90",
         {"[A]3990", "[B]4127", "[チェックポイントタイム更新]"}},
        {"CheckPoint_03",
         "00:41.00",
         false,
         "00:39.90",
         {"[A]4100", "[B]3990", "[チェックポイントタイム未更新]"}},
        {"CheckPoint_7", "00:59.99", true, "00:59.99", {"[チェックポイントタイム登録]"}},
        {"CheckPoint_7",
         "01:00.00",
         false,
         "00:59.99",
         {"[A]10000", "[B]5999", "[チェックポイントタイム未更新]"}},
        // Seven digits against six: the digit comparison still orders times past 100 minutes.
        {"CheckPoint_8", "100:00.00", true, "100:00.00", {"[チェックポイントタイム登録]"}},
        {"CheckPoint_8",
         "99:59.99",
         true,
         "99:59.99",
         {"[A]995999", "[B]1000000", "[チェックポイントタイム更新]"}},
    };
    SaveScript& save = SaveScript::instance();
    // Drops whatever loading the scene logged.
    TakeLog();
    for (const auto& p : passes) {
        SCOPED_TRACE(p.checkPointName + " " + p.time);
        EXPECT_EQ(save.SetCheckPoint(p.checkPointName, p.time), p.stored);
        EXPECT_EQ(TakeLog(), p.log);
        // The number is parsed, so "CheckPoint_03" yields 3 and shares the record of
        // "CheckPoint_3"; the keys below carry no leading zero.
        int n = std::stoi(p.checkPointName.substr(p.checkPointName.find('_') + 1));
        // A slower time is refused, but the checkpoint still counts as reached.
        EXPECT_TRUE(save.IsCheckPoint(n));
        EXPECT_EQ(store->GetString("CheckPoint_" + std::to_string(n), ""), "true");
        EXPECT_EQ(store->GetString("CheckPointTime_" + std::to_string(n), ""), p.storedTime);
    }
}

TEST_F(SaveScriptTest, ReachedWithoutTimeThenWithTimeStoresIt) {
    SaveScript& save = SaveScript::instance();
    TakeLog();
    // Without a time the call only marks the checkpoint as reached: it returns false, logs nothing
    // and leaves the time at its default, however often it is repeated.
    EXPECT_FALSE(save.SetCheckPoint("CheckPoint_4"));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(save.IsCheckPoint(4));
    EXPECT_EQ(save.GetCheckPointTime(4), "--:--.--");
    EXPECT_FALSE(save.SetCheckPoint("CheckPoint_4"));
    EXPECT_TRUE(TakeLog().empty());

    // "--:--.--" leaves "----", which is no number: the given time becomes the record.
    EXPECT_TRUE(save.SetCheckPoint("CheckPoint_4", "00:12.34"));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"[例外]:[チェックポイントタイム登録]"});
    EXPECT_EQ(save.GetCheckPointTime(4), "00:12.34");
}

TEST_F(SaveScriptTest, TimeThatIsNoNumberAgainstAStoredOneIsStoredAsGiven) {
    SaveScript& save = SaveScript::instance();
    save.SetCheckPoint("CheckPoint_2", "00:10.00");
    TakeLog();
    // A new time that cannot be read as a number takes the same exception path as an unreadable
    // stored one, so it replaces even a valid record.
    EXPECT_TRUE(save.SetCheckPoint("CheckPoint_2", "ab:cd.ef"));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"[例外]:[チェックポイントタイム登録]"});
    EXPECT_EQ(save.GetCheckPointTime(2), "ab:cd.ef");
}

TEST_F(SaveScriptTest, OnlyTheExactTextTrueCountsAsReached) {
    // Written straight to the store, because SetCheckPoint itself writes only the lower-case
    // "true".
    store->SetString("CheckPoint_5", "True");
    store->SetString("CheckPoint_6", "true");
    EXPECT_FALSE(SaveScript::instance().IsCheckPoint(5));
    EXPECT_TRUE(SaveScript::instance().IsCheckPoint(6));
}

TEST_F(SaveScriptTest, NameWithoutNumberFailsBeforeWritingAnything) {
    // No number can be parsed from these names. The parse must come before the first write, or a
    // failed call would leave a stray key behind.
    for (const std::string name : {"CheckPoint", "CheckPoint_", "CheckPoint_x"}) {
        EXPECT_ANY_THROW(SaveScript::instance().SetCheckPoint(name, "00:01.00")) << name;
    }
    EXPECT_TRUE(store->List().empty());
}

TEST_F(SaveScriptTest, CurrentCheckPointIsAnIntegerKey) {
    SaveScript& save = SaveScript::instance();
    save.SetCurrentCheckPoint(12);
    EXPECT_EQ(save.GetCurrentCheckPoint(), 12);
    // Read from the store directly, which pins both the key's name and its integer type.
    EXPECT_EQ(store->GetInt("CURRENT_CHECK_POINT", -1), 12);
}

TEST_F(SaveScriptTest, DeleteAllErasesEveryKeyAndEveryReadGivesItsDefault) {
    SaveScript& save = SaveScript::instance();
    save.SetCheckPoint("CheckPoint_1", "00:05.00");
    save.SetCurrentCheckPoint(1);
    // A key that SaveScript never writes: the erasing covers the whole store, not just its own
    // entries.
    store->SetString("someone else's key", "x");
    save.DeleteAll();
    EXPECT_TRUE(store->List().empty());
    EXPECT_FALSE(save.IsCheckPoint(1));
    EXPECT_EQ(save.GetCheckPointTime(1), "--:--.--");
    EXPECT_EQ(save.GetCurrentCheckPoint(), -1);
}

TEST_F(SaveScriptTest, DeleteAllTakesTheKeptRunsAndLeavesTheSettings) {
    engine::Replay run;
    run.course = run.simulation = "0123456789abcdef";
    run.flickMode = "strict";
    run.date = "2026-12-26T07:40:00Z";
    run.frameTimes = {{1.0 / 60.0, 10}};
    engine::RunsTable runs;
    // The run has to be accepted first, or the empty list below would prove nothing.
    ASSERT_TRUE(runs.Store(run));
    engine::SettingsTable().Set("music_volume", "3");
    SaveScript::instance().DeleteAll();
    EXPECT_TRUE(runs.List().value().empty());
    EXPECT_EQ(engine::SettingsTable().Load().at("music_volume"), "3");
}

TEST_F(SaveScriptTest, InstanceIsFoundAgainAfterASceneChange) {
    EXPECT_EQ(SaveScript::instance().gameObject().name(), "Ball");
    // Loading a scene replaces the objects of the one before, so instance() has to find the
    // component of the present scene and not hold on to the old "Ball". With no such component in
    // the scene it throws.
    t.Load("scene_ranking", [](World& w) { w.CreateObject("RankingSystem").AddComponent<SaveScript>(); });
    EXPECT_EQ(SaveScript::instance().gameObject().name(), "RankingSystem");

    t.Load("empty", [](World&) {});
    EXPECT_THROW(SaveScript::instance(), std::logic_error);
}

}  // namespace
