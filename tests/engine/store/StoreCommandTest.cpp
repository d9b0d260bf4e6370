/*
 * Runs the store command in-process, with string streams in place of the terminal, and checks its
 * exit code, output and messages. The codes fall into three groups: 0 for success, 1 when the
 * records or the key cannot be had, and 2 for wrong usage. Results go to the output stream and
 * complaints to the error stream, so failing cases also check that the output is empty. Many tests
 * open the same folder with KeyValueStore, either to prepare records or to confirm what a command
 * wrote.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "platform/store/StoreCommand.h"
#include "store/StoreFixture.h"

using engine::KeyValueStore;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class StoreCommandTest : public StoreFixture {
  protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };

    Result Run(const std::vector<std::string>& args) { return RunIn(dir, args); }
    // The folder is passed separately so that a test can aim the command at a place that cannot be
    // created.
    Result RunIn(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
        std::ostringstream out, err;
        int code = engine::RunStoreCommand(args, dataDir, out, err);
        return {code, out.str(), err.str()};
    }
};

TEST_F(StoreCommandTest, VerbsWriteAndReadTheRecordsFile) {
    EXPECT_EQ(Run({"set", "CheckPointTime_5", "00:41.27"}).code, 0);
    EXPECT_EQ(Run({"set-int", "CURRENT_CHECK_POINT", "-1"}).code, 0);
    EXPECT_EQ(Run({"set", "note", "two\nlines"}).code, 0);
    // Read through the store's own interface, to show that set-int saved a number and not the text
    // "-1".
    EXPECT_EQ(KeyValueStore::Open(dir)->GetInt("CURRENT_CHECK_POINT", 0), -1);

    auto list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    // Entries come in byte order of their keys, with tabs between key, kind and value. The line
    // break inside the note is printed as a backslash and an n, so the entry stays on one line.
    EXPECT_EQ(list.out,
              "CURRENT_CHECK_POINT\tint\t-1\n"
              "CheckPointTime_5\ttext\t00:41.27\n"
              "note\ttext\ttwo\\nlines\n");
    EXPECT_EQ(list.err, "");

    auto text = Run({"get", "CheckPointTime_5"});
    EXPECT_EQ(text.code, 0);
    EXPECT_EQ(text.out, "00:41.27\n");
    EXPECT_EQ(Run({"get", "CURRENT_CHECK_POINT"}).out, "-1\n");

    EXPECT_EQ(Run({"clear"}).code, 0);
    EXPECT_TRUE(KeyValueStore::Open(dir)->List().empty());
    EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(StoreCommandTest, ListShowsEveryEntryOnOneLineWhateverItsKey) {
    // This store stays open while the command opens the same file, so the listing has to see what
    // another connection wrote.
    auto store = KeyValueStore::Open(dir);
    store->SetString("two\nlines", "a\tb");
    store->SetString("fake\tint\t5", "x");
    store->SetString("back\\slash\r", "c:\\n");
    // Backslashes are doubled as well as control characters escaped; otherwise the value c:\n,
    // which holds a real backslash and the letter n, would look the same as one with a line break.
    // The second key imitates a whole listing line, and its escaped tabs keep it from passing as
    // one.
    EXPECT_EQ(Run({"list"}).out,
              "back\\\\slash\\r\ttext\tc:\\\\n\n"
              "fake\\tint\\t5\ttext\tx\n"
              "two\\nlines\ttext\ta\\tb\n");
}

TEST_F(StoreCommandTest, UnreadableTableFailsWithTheReason) {
    // The replacement table has the expected name but none of the expected columns, so the file
    // opens and reading the entries is what fails.
    KeyValueStore::Open(dir)->database().Exec("DROP TABLE entries; CREATE TABLE entries (id INTEGER)");
    for (const auto& args : std::vector<std::vector<std::string>>{{"list"}, {"get", "k"}}) {
        auto result = Run(args);
        EXPECT_EQ(result.code, 1) << args[0];
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith("flickball store: cannot list the records in "));
    }
}

// Another program's records.db with a table of the same name, even one with the same columns, is left as it
// was, byte for byte.
TEST_F(StoreCommandTest, EntriesTableOfAnotherProgramIsRefusedAndLeftAlone) {
    engine::Database::OpenFile(file()).Exec(
        "CREATE TABLE entries (key TEXT, kind TEXT, value); INSERT INTO entries VALUES ('k', 'text', "
        "'theirs')");
    const std::string before = ReadBytes(file());
    // Covers reading and writing verbs alike. A message names the key only when storing; get
    // reports the same failure as list.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"list"}, "cannot list the records in "},    {{"get", "k"}, "cannot list the records in "},
        {{"set", "k", "ours"}, "cannot store k in "}, {{"set-int", "k", "1"}, "cannot store k in "},
        {{"clear"}, "cannot delete the records in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto result = Run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "flickball store: " + c.message + file().string() +
                                  " (its entries table was not made by this game)\n");
    }
    EXPECT_EQ(ReadBytes(file()), before);
    // SQLite's side files would show that the database had been opened for writing or switched to
    // another journal mode, even with the main file unchanged.
    for (const char* companion : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(file().string() + companion)) << companion;
}

TEST_F(StoreCommandTest, GetOfAnAbsentKeyFailsWithOneLine) {
    auto result = Run({"get", "CheckPoint_9"});
    // A missing key gives 1, not the 2 of wrong usage, so a script can tell the two apart.
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "flickball store: no entry has the key CheckPoint_9\n");
}

TEST_F(StoreCommandTest, BadUsageIsOneLineAndTouchesNothing) {
    // Besides wrong counts of arguments, these hold numbers that must be refused whole: "5x" has a
    // valid start only, "" has no digits, and 2147483648 is one more than the largest 32-bit
    // integer.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"lst"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "key"},
        {"set", "key", "value", "more"},
        {"set-int", "key", "five"},
        {"set-int", "key", "5x"},
        {"set-int", "key", "2147483648"},
        {"set-int", "key", ""},
        {"clear", "now"},
    };
    for (const auto& args : cases) {
        // Prints the whole list, since the first case is empty and has no args[0] to show.
        SCOPED_TRACE(testing::PrintToString(args));
        auto result = Run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith("flickball store: "));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_THAT(result.err,
                    HasSubstr("usage: flickball store list|get KEY|set KEY TEXT|set-int KEY N|clear"));
    }
    // Checked after all the cases: the arguments are judged before the store is opened, so not
    // even an empty records file appears.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(StoreCommandTest, RecordsThatCannotBeReachedFailWithTheReason) {
    WriteBytes(dir / "plain-file", "");
    auto result = RunIn(dir / "plain-file" / "flickball", {"set", "k", "v"});
    // Here a store that only lives in memory is no help, as the value would be gone when the
    // command ends, so the command reports failure.
    EXPECT_EQ(result.code, 1);
    EXPECT_THAT(result.err, StartsWith("flickball store: cannot create the data directory"));
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

TEST_F(StoreCommandTest, CorruptFileIsReportedAndTheCommandGoesOn) {
    WriteBytes(file(), "garbage");
    auto result = Run({"set-int", "CURRENT_CHECK_POINT", "2"});
    // The error stream is not empty, yet the code is 0: the damaged file was moved aside and the
    // number went into the new one, as the last check confirms.
    EXPECT_EQ(result.code, 0);
    EXPECT_THAT(result.err, HasSubstr("records.db is not a database; moved it to"));
    EXPECT_EQ(KeyValueStore::Open(dir)->GetInt("CURRENT_CHECK_POINT", -1), 2);
}

}  // namespace
