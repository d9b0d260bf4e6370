/*
 * Checks when OutputFile's text becomes visible on disk, by reading the files back around Write,
 * Flush and Commit. By default the text appears under its name only on Commit; in place, it
 * appears as soon as it is flushed. Commit returns nothing on success and the error's text on
 * failure. The fixture gives each test its own temporary folder and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/OutputFile.h"

using engine::OutputFile;
namespace fs = std::filesystem;

namespace {

class OutputFileTest : public ::testing::Test {
  protected:
    OutputFileTest() {
        std::string pattern = (fs::temp_directory_path() / "flickball-out-XXXXXX").string();
        // mkdtemp overwrites the X's in the buffer it is given, so the pattern has to be a
        // writable string.
        dir = mkdtemp(pattern.data());
    }
    ~OutputFileTest() override { fs::remove_all(dir); }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts everything in the folder, so a temporary file left behind would show up.
    size_t Entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};

TEST_F(OutputFileTest, AppearsUnderItsNameOnlyWhenCommitted) {
    std::ofstream(dir / "out.txt") << "old";
    {
        OutputFile out((dir / "out.txt").string());
        out.Write(std::string(200 * 1024, 'x'));
        EXPECT_EQ(Read(dir / "out.txt"), "old");
        EXPECT_EQ(out.Commit(), std::nullopt);
    }
    EXPECT_EQ(Read(dir / "out.txt"), std::string(200 * 1024, 'x'));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, AbandonedFileLeavesNothingBehind) {
    { OutputFile((dir / "out.txt").string()).Write("half"); }
    // The object was destroyed without a Commit, so neither out.txt nor a partial file may remain.
    EXPECT_EQ(Entries(), 0u);
}

// A link planted in a shared folder must not turn the write into one on what it points to.
TEST_F(OutputFileTest, ReplacesALinkItselfAndLeavesItsTargetAlone) {
    std::ofstream(dir / "target.txt") << "theirs";
    fs::create_symlink(dir / "target.txt", dir / "link.txt");
    // Writing through this link would create nowhere.txt, which the last check rules out.
    fs::create_symlink(dir / "nowhere.txt", dir / "dangling.txt");
    for (const char* name : {"link.txt", "dangling.txt"}) {
        OutputFile out((dir / name).string());
        out.Write("ours");
        EXPECT_EQ(out.Commit(), std::nullopt) << name;
        EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
        EXPECT_EQ(Read(dir / name), "ours") << name;
    }
    EXPECT_EQ(Read(dir / "target.txt"), "theirs");
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
}

TEST_F(OutputFileTest, InPlaceFileShowsWhatWasFlushedBeforeItIsCommitted) {
    std::ofstream(dir / "run.log") << "an older and longer log";
    OutputFile out((dir / "run.log").string(), OutputFile::Placement::InPlace);
    // Opening in place empties the file at once, so no tail of the longer old log can remain
    // behind the new lines.
    EXPECT_EQ(Read(dir / "run.log"), "");
    out.Write("line 1\n");
    out.Flush();
    out.Write("line 2\n");
    // The second line was written after the flush and is still held back until Commit.
    EXPECT_EQ(Read(dir / "run.log"), "line 1\n");
    EXPECT_EQ(out.Commit(), std::nullopt);
    EXPECT_EQ(Read(dir / "run.log"), "line 1\nline 2\n");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, DevicesAreWrittenInPlaceAndTheirErrorsReported) {
    OutputFile null("/dev/null");
    null.Write("anything");
    EXPECT_EQ(null.Commit(), std::nullopt);
    // On Linux this device fails every write for lack of space, and the error comes out of Commit.
    OutputFile full("/dev/full");
    full.Write("anything");
    EXPECT_EQ(full.Commit(), "No space left on device");
    // The device must still be there and not have been replaced by a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
