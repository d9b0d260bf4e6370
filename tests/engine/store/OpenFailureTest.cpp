/*
 * Tests what opening a store does when the records file or its folder is unusable. A file that is
 * not a sound database is moved aside unchanged under a new name, and an empty store takes its
 * place on disk. When the path cannot be created or written, nothing is moved and the store works
 * in memory for the session. In both cases the caller gets a usable store, and the reason is found
 * in the log. The helpers list the files moved aside, build a real database to damage, and check
 * that a replacement store is persistent.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <regex>

#include "store/StoreFixture.h"

using engine::KeyValueStore;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class OpenFailureTest : public StoreFixture {
  protected:
    // The files moved aside, by name, without the write-ahead logs that go with them.
    std::vector<fs::path> Corrupt() const { return CorruptIn(dir); }
    // Takes the folder as a parameter so that subfolders can be checked too. The result is sorted
    // because directory_iterator promises no order.
    static std::vector<fs::path> CorruptIn(const fs::path& dataDir) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("records.db.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // A real records file big enough to span several pages, closed.
    void WriteRecords() {
        auto store = KeyValueStore::Open(dir);
        // The values alone come to 300 × 100 = 30000 bytes, more than the largest size the
        // truncation test cuts to (24576), so every cut there really loses data.
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
    }

    // The store is empty, kept in records.db, and keeps what is written to it.
    void ExpectFreshStore(KeyValueStore& store) {
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.List().empty());
        EXPECT_TRUE(store.SetString("CheckPoint_1", "true"));
        // Reads through a second store while the first is still open, which works only if the
        // write went to the shared file.
        EXPECT_EQ(KeyValueStore::Open(dir)->GetString("CheckPoint_1", "false"), "true");
    }
};

TEST_F(OpenFailureTest, GarbageFileIsMovedAsideByteForByteAndReported) {
    const std::string garbage = "not a database\n" + std::string(5000, '\x01');
    WriteBytes(file(), garbage);

    auto store = KeyValueStore::Open(dir);

    auto corrupt = Corrupt();
    ASSERT_EQ(corrupt.size(), 1u);
    // The suffix is a compact UTC time: eight digits of date, T, six digits of time, Z.
    EXPECT_TRUE(
        std::regex_match(corrupt[0].filename().string(), std::regex(R"(records\.db\.corrupt-\d{8}T\d{6}Z)")));
    EXPECT_EQ(ReadBytes(corrupt[0]), garbage);
    EXPECT_THAT(Errors(), ElementsAre(file().string() + " is not a database; moved it to " +
                                      corrupt[0].string() + " and started empty"));
    ExpectFreshStore(*store);
}

TEST_F(OpenFailureTest, TruncatedDatabaseIsMovedAside) {
    // The first two sizes end inside SQLite's 100-byte header; the others keep the header but lose
    // later parts of the file.
    for (size_t size : {20, 50, 4096, 6000, 24576}) {
        SCOPED_TRACE(size);
        // Each round needs an empty folder and an empty log, or the counts of exactly one moved
        // file and one error would include earlier rounds.
        fs::remove_all(dir);
        fs::create_directory(dir);
        log->entries.clear();
        WriteRecords();
        fs::resize_file(file(), size);
        const std::string truncated = ReadBytes(file());

        auto store = KeyValueStore::Open(dir);

        ASSERT_EQ(Corrupt().size(), 1u);
        EXPECT_EQ(ReadBytes(Corrupt()[0]), truncated);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr("records.db is not a database; moved it to"));
        ExpectFreshStore(*store);
    }
}

TEST_F(OpenFailureTest, AnEarlierCorruptFileIsNeverReplaced) {
    WriteBytes(file(), "first garbage");
    KeyValueStore::Open(dir);
    WriteBytes(file(), "second garbage");
    // The two openings can fall within the same second, so a name made from the time alone could
    // clash; both files must survive.
    KeyValueStore::Open(dir);

    auto corrupt = Corrupt();
    ASSERT_EQ(corrupt.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(corrupt[0]), ReadBytes(corrupt[1])};
    // Contents are sorted on their own, so the test does not depend on which moved file gets which
    // name.
    std::sort(contents.begin(), contents.end());
    EXPECT_THAT(contents, ElementsAre("first garbage", "second garbage"));
}

// A write-ahead log left by a crash belongs to the file it was written for; replayed into the new empty
// store it would bring back pages of the file that was moved aside.
TEST_F(OpenFailureTest, WriteAheadLogOfACorruptFileGoesWithIt) {
    WriteRecords();
    // Killing the writer leaves its log behind, which a normal close would have cleaned up.
    WriteThenKill([](KeyValueStore& store) { store.SetString("key299", std::string(100, 'y')); });
    const std::string wal = ReadBytes(dir / "records.db-wal");
    ASSERT_FALSE(wal.empty());
    // Same length as the real file, so only the contents are wrong and the size gives no hint.
    const std::string garbage(fs::file_size(file()), 'g');
    WriteBytes(file(), garbage);

    auto store = KeyValueStore::Open(dir);

    auto corrupt = Corrupt();
    ASSERT_FALSE(corrupt.empty());
    EXPECT_EQ(ReadBytes(corrupt[0]), garbage);
    fs::path movedWal = corrupt[0];
    movedWal += "-wal";
    EXPECT_EQ(ReadBytes(movedWal), wal);
    ExpectFreshStore(*store);
}

TEST_F(OpenFailureTest, DataDirThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    // A regular file stands where a parent folder is needed, so creation fails for every user,
    // root included.
    WriteBytes(dir / "plain-file", "");
    auto store = KeyValueStore::Open(dir / "plain-file" / "flickball");

    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0],
                HasSubstr("cannot create the data directory " + (dir / "plain-file" / "flickball").string()));
    EXPECT_THAT(Errors()[0], HasSubstr("records are kept in memory for this session"));
    EXPECT_TRUE(store->SetInt("CURRENT_CHECK_POINT", 4));
    EXPECT_EQ(store->GetInt("CURRENT_CHECK_POINT", -1), 4);
}

TEST_F(OpenFailureTest, RecordsPathThatIsADirectoryIsLeftAlone) {
    fs::create_directory(file());
    auto store = KeyValueStore::Open(dir);

    EXPECT_FALSE(store->persistent());
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("cannot write " + file().string())));
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_TRUE(Corrupt().empty());
}

// Permissions bind root only after it gives up its privileges; the check runs in a child that does.
void OpenUnprivileged(const fs::path& dataDir) {
    // The group has to go first, because after setuid the process no longer has the right to
    // change it. Status 3 keeps a failed drop apart from 1, a failed check. A process that is not
    // root skips the whole step.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    auto store = KeyValueStore::Open(dataDir);
    // EXPECT_EXIT matches its pattern against the child's stderr, so the logged messages are
    // copied there.
    for (const auto& text : log->Texts()) std::cerr << text << '\n';
    bool works = store->SetString("k", "v") && store->GetString("k", "") == "v";
    // Leaves at once, without running destructors or exit handlers in the child. Status 0 needs
    // both halves: the store is not persistent, and it still returns what was written.
    _exit(!store->persistent() && works ? 0 : 1);
}

TEST_F(OpenFailureTest, UnwritableDirectoryLeavesAWorkingStoreInMemory) {
    // Others get read and search rights, so that the child can still reach the subfolders after it
    // has changed user.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(dir / "empty");
    fs::create_directory(dir / "existing");
    {
        auto store = KeyValueStore::Open(dir / "existing");
        store->SetString("CheckPoint_1", "true");
    }
    // Read after the store above has closed, so this is the settled file that must be unchanged at
    // the end.
    const std::string records = ReadBytes(dir / "existing" / "records.db");
    for (const char* name : {"empty", "existing"}) {
        fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    }

    EXPECT_EXIT(OpenUnprivileged(dir / "empty"), testing::ExitedWithCode(0),
                "cannot write .*empty/records.db .*; records are kept in memory for this session");
    EXPECT_FALSE(fs::exists(dir / "empty" / "records.db"));
    // The file is readable and whole: only the directory refuses the write-ahead log, so nothing moves.
    EXPECT_EXIT(OpenUnprivileged(dir / "existing"), testing::ExitedWithCode(0),
                "cannot write .*existing/records.db .*; records are kept in memory for this session");
    EXPECT_EQ(ReadBytes(dir / "existing" / "records.db"), records);
    EXPECT_TRUE(CorruptIn(dir / "existing").empty());
}

}  // namespace
