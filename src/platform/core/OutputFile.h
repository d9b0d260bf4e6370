#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file written by the game. `Whole` (a snapshot, a screenshot) appears under its name complete or not at
// all: it is written to a temporary file beside the name and renamed over the name itself, so a link there
// is replaced, never followed. `InPlace` (a log) is the named file itself, readable while it grows. Devices
// and pipes (/dev/stdout) are always written in place. Every open goes through the kernel's own checks on
// links and shared folders: no link is resolved here.
class OutputFile {
  public:
    enum class Placement { Whole, InPlace };

    explicit OutputFile(std::string path, Placement placement = Placement::Whole);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Keeps the first failure; later writes are dropped.
    void Write(std::string_view bytes);
    // Hands what was written so far to the system (in place only; a whole file waits for its commit).
    void Flush();
    // Flushes, closes and renames; the reason ("No space left on device") if any of it failed.
    std::optional<std::string> Commit();

    const std::string& path() const { return path_; }
    // Why the file could not be opened or written, empty while all is well.
    const std::string& error() const { return error_; }

  private:
    void WriteBuffer();
    void Fail(int error);

    std::string path_;
    std::string temp_;  // empty when written in place
    int fd_ = -1;
    bool device_ = false;
    std::string buffer_;
    std::string error_;
    bool committed_ = false;
};

}  // namespace engine
