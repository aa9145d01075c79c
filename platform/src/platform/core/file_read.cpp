#include "platform/core/file_read.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {
namespace {

// What a path that is no regular file is instead; empty for a regular file.
std::string notRegular(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode)) return "it is a character device";
    if (S_ISBLK(mode)) return "it is a block device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

std::string sizeText(size_t bytes) {
    constexpr size_t kMiB = size_t(1) << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Opens `path` for reading when it is a regular file: -1 with `why` otherwise. Named by stat
// first, so a device is never opened; opened without waiting, so a FIFO swapped in meanwhile does
// not block, and checked again on what was opened.
int openRegular(const std::string& path, std::string& why, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (why = notRegular(st.st_mode); !why.empty()) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !(why = notRegular(st.st_mode)).empty()) {
        if (why.empty()) why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// One read(2), waited out across signals: the bytes read (0 at the end), or -1 with `why`.
ssize_t readSome(int fd, char* into, size_t most, std::string& why) {
    for (;;) {
        const ssize_t n = ::read(fd, into, most);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        why = std::string("a read failed: ") + std::strerror(errno);
        return -1;
    }
}

} // namespace

FileBytes readWholeFile(const std::string& path, size_t maxBytes) {
    FileBytes out;
    struct stat st {};
    const int fd = openRegular(path, out.error, st);
    if (fd < 0) return out;
    const std::string tooLarge = "it is larger than " + sizeText(maxBytes);
    // The size said is only a hint (files under /proc say 0): the read goes on to the end.
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        out.error = tooLarge;
        return out;
    }
    out.bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = readSome(fd, chunk, sizeof chunk, out.error);
        if (n <= 0) break;
        if (out.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            out.error = tooLarge;
            break;
        }
        out.bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!out.ok()) out.bytes.clear();
    return out;
}

ReadFile::ReadFile(const std::string& path) {
    struct stat st {};
    fd_ = openRegular(path, error_, st);
}

ReadFile::~ReadFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReadFile::rewind() {
    if (fd_ < 0) return false;
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = std::string("cannot go back to its start: ") + std::strerror(errno);
        return false;
    }
    error_.clear();
    setg(buffer_, buffer_, buffer_);
    return true;
}

ReadFile::int_type ReadFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0 || !error_.empty()) return traits_type::eof();
    const ssize_t n = readSome(fd_, buffer_, sizeof buffer_, error_);
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
}

std::string notAFileToWrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {}; // nothing there yet, or the open will say why
    return notRegular(st.st_mode);
}

} // namespace rr
