#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file that appears whole under its name or not at all: it is written to a temporary file beside it and
// renamed over it once every byte is down. Devices and pipes (/dev/stdout) are written in place.
class OutputFile {
  public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Keeps the first failure; later writes are dropped.
    void Write(std::string_view bytes);
    // Flushes, closes and renames; the reason ("No space left on device") if any of it failed.
    std::optional<std::string> Commit();

    const std::string& path() const { return path_; }
    // Why the file could not be opened or written, empty while all is well.
    const std::string& error() const { return error_; }

  private:
    void Flush();
    void Fail(int error);

    std::string path_;
    std::string temp_;  // empty when written in place
    int fd_ = -1;
    std::string buffer_;
    std::string error_;
    bool committed_ = false;
};

}  // namespace engine
