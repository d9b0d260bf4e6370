/*
 * Fans each log entry out to the registered sinks. Log stamps the text with the current frame and
 * hands the entry to the sinks in the order they were added; file and stderr sinks share one line
 * format, while the memory sink keeps the entries themselves. The sink list and the frame number
 * are one process-wide state with no locking, so calls must come from one thread at a time.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    int64_t frame = 0;
};

// Built on first use, so logging also works while other static objects are being initialised.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

void Log::Info(std::string_view text) { Write(LogLevel::Log, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogEntry entry{State().frame, level, std::string(text)};
    // A sink may remove itself while writing; iterate over a copy.
    auto sinks = State().sinks;
    // The copy shares ownership, so a sink removed during the loop stays alive and still gets this
    // entry; one added during it starts with the next.
    for (auto& sink : sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    // Drops every registration of this sink; one that was not registered changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::Flush() {
    // Walks the list itself, not a copy, so a sink's Flush must not add or remove sinks.
    for (auto& sink : State().sinks) sink->Flush();
}

void Log::SetFrame(int64_t frame) { State().frame = frame; }
int64_t Log::Frame() { return State().frame; }

bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

std::vector<std::string> MemoryLogSink::Texts() const {
    std::vector<std::string> texts;
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

// Escaping newlines keeps one entry to one line: frame 12, a warning and two lines a and b give
// 12, tab, warning, tab, a\nb.
std::string FormatLogLine(const LogEntry& entry) {
    std::string line = std::to_string(entry.frame);
    line += '\t';
    line += LogLevelName(entry.level);
    line += '\t';
    for (char c : entry.text) {
        if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

void FileLogSink::Write(const LogEntry& entry) {
    std::string line = FormatLogLine(entry);
    line += '\n';
    file_.Write(line);
}

void StderrLogSink::Write(const LogEntry& entry) {
    // Relies on LogLevel being declared in rising order of severity.
    if (entry.level < minimum_) return;
    std::string line = FormatLogLine(entry);
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace engine
