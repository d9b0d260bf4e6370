#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

// A fresh data directory for each test, and the test's debug log.
class StoreFixture : public ::testing::Test {
  protected:
    StoreFixture() : log(std::make_shared<engine::MemoryLogSink>()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "flickball-store-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        engine::Log::AddSink(log);
    }
    ~StoreFixture() override {
        engine::Log::RemoveSink(log);
        // Tests take write permission away; give it back so that the directory can go.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.is_directory())
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
        }
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path file() const { return dir / engine::KeyValueStore::kFileName; }

    // The error lines of the log.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& entry : log->entries) {
            if (entry.level == engine::LogLevel::Error) errors.push_back(entry.text);
        }
        return errors;
    }

    // Opens the store in a child process, runs `write` on it and kills the child with SIGKILL while the store
    // is still open, as a crash would end the game.
    template <class F>
    void WriteThenKill(F write) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = engine::KeyValueStore::Open(dir);
            write(*store);
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    std::filesystem::path dir;
    std::shared_ptr<engine::MemoryLogSink> log;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
