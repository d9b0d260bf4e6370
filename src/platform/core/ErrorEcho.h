#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Log.h"

namespace engine {

// A command's own problems go to the debug log; while the command runs they go to the terminal too.
class ErrorEcho : public LogSink {
  public:
    ErrorEcho(std::ostream& err, std::string prefix) : err_(err), prefix_(std::move(prefix)) {}
    void Write(const LogEntry& entry) override {
        if (entry.level == LogLevel::Error) err_ << prefix_ << entry.text << '\n';
    }

  private:
    std::ostream& err_;
    std::string prefix_;
};

class ScopedSink {
  public:
    explicit ScopedSink(std::shared_ptr<LogSink> sink) : sink_(std::move(sink)) { Log::AddSink(sink_); }
    ~ScopedSink() { Log::RemoveSink(sink_); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

  private:
    std::shared_ptr<LogSink> sink_;
};

}  // namespace engine
