/*
 * Opens a log, a snapshot and a record store, then starts a script through OpenLink that lists its
 * own open descriptors, to show that none of those files were passed on to it.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/app/LinkOpener.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// The link opener outlives the game: it must not hold the game's files open.
TEST(CloseOnExec, TheLinkOpenerInheritsNoneOfTheGamesFiles) {
    std::string pattern = (fs::temp_directory_path() / "flickball-cloexec-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    engine::FileLogSink log((dir / "run.log").string());
    engine::OutputFile snapshot((dir / "s.json").string());
    auto store = engine::KeyValueStore::Open(dir / "data");
    store->SetInt("k", 1);

    // The "link" is where the opener lists the files it was given.
    fs::path opener = dir / "opener.sh";
    // The listing is written under a .part name and then renamed, so the final name appears only
    // once the content is complete and the loop below cannot read half a listing.
    std::ofstream(opener) << "#!/bin/sh\nls -l /proc/$$/fd > \"$1.part\"; mv \"$1.part\" \"$1\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    fs::path listing = dir / "fds.txt";
    ASSERT_TRUE(engine::OpenLink(opener.string(), listing.string()));
    for (int i = 0; i < 500 && !fs::exists(listing); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    std::ifstream in(listing);
    std::string fds(std::istreambuf_iterator<char>(in), {});
    // This comes first because the three checks after it would also pass on an empty listing.
    EXPECT_THAT(fds, testing::HasSubstr("fds.txt.part"));
    EXPECT_THAT(fds, testing::Not(testing::HasSubstr("run.log")));
    EXPECT_THAT(fds, testing::Not(testing::HasSubstr("s.json")));
    EXPECT_THAT(fds, testing::Not(testing::HasSubstr("records.db")));
    fs::remove_all(dir);
}

}  // namespace
