/*
 * Covers the key/value store on a healthy file: defaults, exact round trips, the two kinds of
 * entry, listing order, file modes, and living beside other tables in one database. Most tests
 * write through one store, let it close at the end of a scope and open the folder again, so that
 * the values read come from the file and not from memory. The fixture supplies the folder, the
 * path of the records file and the errors logged so far, which are often checked to be none.
 */
#include <sys/stat.h>

#include <climits>

#include "platform/store/SettingsTable.h"
#include "store/StoreFixture.h"

using engine::KeyValueStore;

namespace {

using KeyValueStoreTest = StoreFixture;

TEST_F(KeyValueStoreTest, AbsentKeysReadAsTheirDefaults) {
    auto store = KeyValueStore::Open(dir);
    EXPECT_EQ(store->GetString("CheckPoint_3", "false"), "false");
    EXPECT_EQ(store->GetString("CheckPointTime_3", "--:--.--"), "--:--.--");
    EXPECT_EQ(store->GetInt("CURRENT_CHECK_POINT", -1), -1);
    EXPECT_TRUE(store->List().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyValueStoreTest, ValuesComeBackExactlyAfterReopening) {
    // The last pair gives its lengths by hand, because a plain literal would end at the embedded
    // zero byte: "nul", the zero and "key" make 7 bytes, and with "value" it is 9.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"CheckPointTime_5", "00:41.27"},
        {"empty", ""},
        {"japanese", "チェックポイントタイム登録"},
        {"it's; DROP TABLE entries; --", "'); DELETE FROM entries; --"},
        {"lines", "a\nb\tc"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
    };
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"zero", 0}, {"CURRENT_CHECK_POINT", -1}, {"max", INT32_MAX}, {"min", INT32_MIN}};
    {
        auto store = KeyValueStore::Open(dir);
        for (const auto& [key, value] : texts) EXPECT_TRUE(store->SetString(key, value));
        for (const auto& [key, value] : ints) EXPECT_TRUE(store->SetInt(key, value));
    }
    auto store = KeyValueStore::Open(dir);
    for (const auto& [key, value] : texts) EXPECT_EQ(store->GetString(key, "default"), value) << key;
    // The default 7 is not among the stored numbers, so a key that was lost cannot pass for one
    // that was read.
    for (const auto& [key, value] : ints) EXPECT_EQ(store->GetInt(key, 7), value) << key;
    EXPECT_EQ(store->List().size(), texts.size() + ints.size());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyValueStoreTest, KeyOfTheOtherKindReadsAsTheDefault) {
    auto store = KeyValueStore::Open(dir);
    store->SetInt("CURRENT_CHECK_POINT", 5);
    EXPECT_EQ(store->GetString("CURRENT_CHECK_POINT", "none"), "none");

    // A key has one entry whatever its kind. Writing text over the number 5 replaces it, so GetInt
    // falls back to -1 although the text looks like a number, and the list holds a single entry.
    store->SetString("CURRENT_CHECK_POINT", "5");
    EXPECT_EQ(store->GetInt("CURRENT_CHECK_POINT", -1), -1);
    EXPECT_EQ(store->GetString("CURRENT_CHECK_POINT", "none"), "5");
    ASSERT_EQ(store->List().size(), 1u);
    EXPECT_EQ(store->List()[0].kind, KeyValueStore::Kind::Text);
}

TEST_F(KeyValueStoreTest, DeleteAllErasesEveryKeyForGood) {
    {
        auto store = KeyValueStore::Open(dir);
        store->SetString("CheckPoint_1", "true");
        store->SetString("unrelated", "x");
        store->SetInt("CURRENT_CHECK_POINT", 1);
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_EQ(store->GetString("CheckPoint_1", "false"), "false");
        EXPECT_EQ(store->GetInt("CURRENT_CHECK_POINT", -1), -1);
    }
    // Opening the folder once more shows that the deletion reached the file and not just the store
    // that made it.
    EXPECT_TRUE(KeyValueStore::Open(dir)->List().empty());
}

TEST_F(KeyValueStoreTest, ListIsSortedByKeyBytes) {
    auto store = KeyValueStore::Open(dir);
    store->SetString("b", "2");
    store->SetString("CheckPoint_2", "true");
    store->SetInt("CURRENT_CHECK_POINT", 3);
    store->SetString("CheckPoint_10", "true");
    store->SetString("a", "1");

    auto entries = store->List();
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) keys.push_back(entry.key);
    // Byte order puts capitals before small letters, so "CURRENT" precedes "CheckPoint" ('U' is
    // 0x55, 'h' is 0x68). Digits are not compared as numbers: "CheckPoint_10" comes before
    // "CheckPoint_2" because '1' is less than '2'.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"CURRENT_CHECK_POINT", "CheckPoint_10", "CheckPoint_2", "a", "b"}));
    EXPECT_EQ(entries[0].kind, KeyValueStore::Kind::Int);
    EXPECT_EQ(entries[0].number, 3);
    EXPECT_EQ(entries[1].kind, KeyValueStore::Kind::Text);
    EXPECT_EQ(entries[1].text, "true");
}

TEST_F(KeyValueStoreTest, MissingDataDirIsCreatedAndTheRecordsAreOwnerOnly) {
    auto nested = dir / "share" / "flickball";
    auto store = KeyValueStore::Open(nested);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), nested / "records.db");
    store->SetString("k", "v");

    // Must run while the store is open, since SQLite normally removes the write-ahead log when the
    // last connection closes. The log holds the same records as the main file, so its mode matters
    // as much.
    for (const char* name : {"records.db", "records.db-wal"}) {
        struct stat info {};
        ASSERT_EQ(stat((nested / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(KeyValueStoreTest, OtherTablesShareTheFileAndOutliveDeleteAll) {
    {
        auto store = KeyValueStore::Open(dir);
        store->database().Exec("CREATE TABLE scores (id TEXT PRIMARY KEY, best INTEGER)");
        store->database()
            .Prepare("INSERT INTO scores VALUES (?1, ?2)")
            .Bind(1, "segment_1")
            .Bind(2, int64_t{4127})
            .Step();
        store->SetString("k", "v");
        // Clears the store's own entries but must leave the row in scores, which is read after
        // reopening.
        store->DeleteAll();
    }
    auto store = KeyValueStore::Open(dir);
    auto best = store->database().Prepare("SELECT best FROM scores WHERE id = ?1");
    best.Bind(1, "segment_1");
    ASSERT_TRUE(best.Step());
    EXPECT_EQ(best.Int(0), 4127);
}

// What the game does on such a file (erasing the records, reading and saving the options) changes nothing
// and adds no table of its own.
TEST_F(KeyValueStoreTest, AnotherProgramsEntriesTableGetsNoTablesOfOurs) {
    engine::Database::OpenFile(file()).Exec("CREATE TABLE entries (id INTEGER PRIMARY KEY, note TEXT)");
    // Taken before the store opens the file, so that opening it is covered by the comparison as
    // well.
    const std::string before = ReadBytes(file());
    {
        auto store = KeyValueStore::Open(dir);
        // The settings table below is built without a store, so the one under test has to be the
        // current one. It is unset again before the scope closes the store.
        KeyValueStore::SetCurrent(store.get());
        EXPECT_FALSE(store->ownsEntries());
        EXPECT_FALSE(store->DeleteAll());
        engine::SettingsTable settings;
        EXPECT_TRUE(settings.Load().empty());
        EXPECT_FALSE(settings.Set("music_volume", "3"));
        KeyValueStore::SetCurrent(nullptr);
    }
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(KeyValueStoreTest, WriteSurvivesSigkillOfTheWriter) {
    // The writer dies without closing its store, so the values have to be durable as soon as each
    // call returns.
    WriteThenKill([](KeyValueStore& store) {
        store.SetString("CheckPointTime_5", "00:41.27");
        store.SetInt("CURRENT_CHECK_POINT", 5);
    });
    // The log that is still there shows that no clean close took place; the next Open has to
    // recover the values from it.
    ASSERT_TRUE(std::filesystem::exists(dir / "records.db-wal"));

    auto store = KeyValueStore::Open(dir);
    EXPECT_EQ(store->GetString("CheckPointTime_5", "--:--.--"), "00:41.27");
    EXPECT_EQ(store->GetInt("CURRENT_CHECK_POINT", -1), 5);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyValueStoreTest, CurrentIsTheStoreTheAppSet) {
    auto store = KeyValueStore::OpenInMemory();
    KeyValueStore::SetCurrent(store.get());
    EXPECT_EQ(&KeyValueStore::Current(), store.get());
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_FALSE(KeyValueStore::HasCurrent());
    // With no store set, asking for the current one throws instead of returning a reference to
    // nothing.
    EXPECT_THROW(KeyValueStore::Current(), std::logic_error);
}

}  // namespace
