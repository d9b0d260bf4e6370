#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OutputFile.h"

namespace engine {

enum class LogLevel { Log, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    int64_t frame;
    LogLevel level;
    std::string text;
};

// Receives every entry written to the debug log.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
    // Hands buffered entries on; the frame loop calls it once a frame.
    virtual void Flush() {}
};

// The debug log: the game's only diagnostic channel. Entries carry the frame they were written in.
class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void Flush();
    static void SetFrame(int64_t frame);
    static int64_t Frame();
};

// Keeps entries in memory; tests read them back.
class MemoryLogSink : public LogSink {
  public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text) const;
    std::vector<std::string> Texts() const;
    std::vector<LogEntry> entries;
};

// Writes `FRAME<TAB>LEVEL<TAB>TEXT` lines; a newline inside TEXT becomes the two characters \n. The file is
// written in place as the run goes, so that a killed run leaves every line up to its last flush.
class FileLogSink : public LogSink {
  public:
    explicit FileLogSink(const std::string& path) : file_(path, OutputFile::Placement::InPlace) {}
    // Why the file cannot be written, empty while all is well.
    const std::string& error() const { return file_.error(); }
    void Write(const LogEntry& entry) override;
    void Flush() override { file_.Flush(); }
    // The reason if any line or the close failed.
    std::optional<std::string> Close() { return file_.Commit(); }

  private:
    OutputFile file_;
};

// Writes entries at or above a level to stderr.
class StderrLogSink : public LogSink {
  public:
    explicit StderrLogSink(LogLevel minimum) : minimum_(minimum) {}
    void Write(const LogEntry& entry) override;

  private:
    LogLevel minimum_;
};

std::string FormatLogLine(const LogEntry& entry);

}  // namespace engine
