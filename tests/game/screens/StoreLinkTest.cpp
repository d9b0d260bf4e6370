/*
 * Checks how a publisher's name becomes a store search link, and how a link is handed to an
 * external program. The link test only compares strings. The opener tests start real processes:
 * each has a temporary directory of its own to look for results in and a log sink to catch
 * warnings, both removed afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/app/LinkOpener.h"
#include "platform/core/Log.h"
#include "screens/StoreLink.h"

namespace {

TEST(StoreLink, PercentEncodesThePublisherName) {
    struct Case {
        const char* publisher;
        const char* link;
    };
    // Letters, digits and - _ . ~ stay as they are; other characters are encoded byte by byte in
    // UTF-8 with capital hex digits, so each of the two kanji becomes three groups. An empty name
    // leaves just the prefix.
    for (const Case& c :
         {Case{"Flickball Team", "market://search?q=pub:Flickball%20Team"},
          Case{"A-z_0.9~", "market://search?q=pub:A-z_0.9~"},
          Case{"a&b=c?d#e", "market://search?q=pub:a%26b%3Dc%3Fd%23e"},
          Case{"日本", "market://search?q=pub:%E6%97%A5%E6%9C%AC"}, Case{"", "market://search?q=pub:"}}) {
        EXPECT_EQ(StoreLink(c.publisher), c.link);
    }
}

class LinkOpenerTest : public ::testing::Test {
  protected:
    LinkOpenerTest() : log(std::make_shared<engine::MemoryLogSink>()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "flickball-link-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer that is still alive
        // here.
        dir = mkdtemp(pattern.data());
        engine::Log::AddSink(log);
    }
    ~LinkOpenerTest() override {
        engine::Log::RemoveSink(log);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::shared_ptr<engine::MemoryLogSink> log;
};

// `touch` stands in for the opener: through a shell, the blank and the ";" would make other files.
TEST_F(LinkOpenerTest, HandsTheLinkOverAsOneArgumentWithoutAShell) {
    const std::filesystem::path link = dir / "a b;touch c";
    ASSERT_TRUE(engine::OpenLink("touch", link.string()));
    // The opener runs on its own; give it a moment to start.
    for (int i = 0; i < 500 && !std::filesystem::exists(link); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(link));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(LinkOpenerTest, AnOpenerThatCannotStartIsLoggedOnce) {
    EXPECT_FALSE(engine::OpenLink("/nonexistent/opener", "market://search?q=pub:x"));
    // The warning is already there when OpenLink returns, so a failed start is reported to the
    // caller and not lost in the child process.
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log->entries[0].text,
              "cannot open link market://search?q=pub:x with /nonexistent/opener: No such file or directory");
}

}  // namespace
