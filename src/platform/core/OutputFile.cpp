#include "platform/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kBufferBytes = size_t{64} * 1024;
constexpr int kOpenFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;

}  // namespace

OutputFile::OutputFile(std::string path, Placement placement) : path_(std::move(path)) {
    struct stat info {};
    device_ = ::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    if (device_) {
        // The kernel follows the name (/dev/stdout is a link) and applies its rules for links and FIFOs; a
        // folder fails here.
        fd_ = ::open(path_.c_str(), kOpenFlags);
    } else if (placement == Placement::InPlace) {
        fd_ = ::open(path_.c_str(), kOpenFlags | O_CREAT | O_TRUNC, 0666);
    } else {
        auto slash = path_.rfind('/');
        std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
        std::string pattern = dir + "." + name + ".XXXXXX";
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0) temp_ = pattern;
    }
    if (fd_ < 0) Fail(errno);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void OutputFile::Write(std::string_view bytes) {
    if (!error_.empty()) return;
    buffer_.append(bytes);
    // A device or pipe is read while it is written (a terminal, a browser's console).
    if (device_ || buffer_.size() >= kBufferBytes) WriteBuffer();
}

void OutputFile::Flush() {
    if (temp_.empty()) WriteBuffer();
}

std::optional<std::string> OutputFile::Commit() {
    WriteBuffer();
    if (fd_ >= 0) {
        if (error_.empty() && !temp_.empty() && ::fdatasync(fd_) != 0) Fail(errno);
        if (::close(fd_) != 0 && error_.empty()) Fail(errno);
        fd_ = -1;
    }
    // The rename replaces the name itself: a link planted there goes, and what it pointed to stays.
    if (error_.empty() && !temp_.empty() && std::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
    committed_ = error_.empty();
    if (committed_) return std::nullopt;
    return error_;
}

void OutputFile::WriteBuffer() {
    size_t done = 0;
    while (error_.empty() && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            Fail(n == 0 ? EIO : errno);
        }
    }
    buffer_.clear();
}

void OutputFile::Fail(int error) {
    if (error_.empty()) error_ = std::strerror(error);
}

}  // namespace engine
