#include "platform/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr size_t kBufferBytes = size_t{64} * 1024;

// Where the temporary file goes: beside the file a symbolic link points to, so that the link stays.
std::string FinalTarget(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_symlink(path, ignored)) {
        auto target = std::filesystem::weakly_canonical(path, ignored);
        if (!ignored) return target.string();
    }
    return path;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else {
        std::string target = FinalTarget(path_);
        auto slash = target.rfind('/');
        std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        std::string pattern = dir + "." + name + ".XXXXXX";
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            temp_ = pattern;
            path_ = target;
        }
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
    // A device or pipe is read while it is written (a terminal, a browser's console); a file once whole.
    if (temp_.empty() || buffer_.size() >= kBufferBytes) Flush();
}

std::optional<std::string> OutputFile::Commit() {
    Flush();
    if (fd_ >= 0) {
        if (error_.empty() && !temp_.empty() && ::fdatasync(fd_) != 0) Fail(errno);
        if (::close(fd_) != 0 && error_.empty()) Fail(errno);
        fd_ = -1;
    }
    if (error_.empty() && !temp_.empty() && std::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
    committed_ = error_.empty();
    if (committed_) return std::nullopt;
    return error_;
}

void OutputFile::Flush() {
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
