/*
 * Tests where the data directory is looked for and how missing folders are created. Both depend on
 * state of the whole process, the environment and the umask, so each test puts back what it
 * changes. The lookup is driven by a table of cases, while the folder test works in a temporary
 * directory of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/store/DataDir.h"

namespace {

// Sets or clears an environment variable for one scope.
class EnvironmentValue {
  public:
    // The old value is copied at once, since setenv may invalidate the pointer getenv returned.
    // Only the pointer to the name is kept, so the name must outlive this object; the callers pass
    // literals.
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentValue() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ResolveDataDir, OptionThenXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> option;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"rel/dir", "/xdg", "rel/dir"},
        {std::nullopt, "/xdg", "/xdg/flickball"},
        {std::nullopt, std::nullopt, "/home/player/.local/share/flickball"},
        // An empty or relative value is no base directory.
        {std::nullopt, "", "/home/player/.local/share/flickball"},
        {std::nullopt, "relative", "/home/player/.local/share/flickball"},
    };
    EnvironmentValue home("HOME", "/home/player");
    for (const auto& c : cases) {
        // Lives for one round of the loop, so each case starts from the original variable. A
        // nullopt unsets it, which differs from setting it to an empty string.
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::ResolveDataDir(c.option), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST(CreatePrivateDirectories, NewFoldersAre0700WhateverTheUmaskAndOldOnesKeepTheirMode) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "flickball-dirs-XXXXXX").string();
    fs::path base = mkdtemp(pattern.data());
    fs::create_directory(base / "old");
    fs::permissions(base / "old", fs::perms(0755));
    // With a umask of 0 nothing is masked off, so the 0700 expected below has to come from the
    // function itself.
    mode_t previous = umask(0);
    std::error_code error = engine::CreatePrivateDirectories(base / "old" / "new" / "flickball/");
    umask(previous);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(fs::status(base / "old").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(base / "old" / "new").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(base / "old" / "new" / "flickball").permissions(), fs::perms(0700));
    std::ofstream(base / "file") << "x";
    EXPECT_EQ(engine::CreatePrivateDirectories(base / "file"),
              std::make_error_code(std::errc::not_a_directory));
    fs::remove_all(base);
}

}  // namespace
