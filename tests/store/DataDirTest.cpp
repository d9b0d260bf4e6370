/*
 * Checks the order in which the data directory is chosen, by setting HOME and XDG_DATA_HOME for
 * the length of a scope and restoring them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/DataDir.h"

namespace {

// Sets or clears an environment variable for one scope.
class EnvironmentValue {
  public:
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer that getenv returned. No value means the variable is removed, which differs from
    // setting it to an empty text.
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
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ResolveDataDir, OptionThenXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> option;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The option is used as given, even when relative, while the base directories get the game's
    // own folder appended.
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
        // Restored at the end of each round, so no case sees the value of the one before.
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::ResolveDataDir(c.option), c.expected) << c.xdg.value_or("(unset)");
    }
}

}  // namespace
