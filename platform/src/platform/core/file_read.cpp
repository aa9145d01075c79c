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

// Opens `path` for reading when it is a regular file, giving its descriptor. Named by stat first,
// so a device is never opened; opened without waiting, so a FIFO swapped in meanwhile does not
// block, and checked again on what was opened.
Result<int> openRegular(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
    if (std::string why = notRegular(st.st_mode); !why.empty()) return fail(why);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    if (::fstat(fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    if (std::string why = notRegular(st.st_mode); !why.empty()) {
        ::close(fd);
        return fail(why);
    }
    return fd;
}

// One read(2), waited out across signals: the bytes read (0 at the end).
Result<size_t> readSome(int fd, char* into, size_t most) {
    for (;;) {
        const ssize_t n = ::read(fd, into, most);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        return fail(std::string("a read failed: ") + std::strerror(errno));
    }
}

} // namespace

Result<std::string> readWholeFile(const std::string& path, size_t maxBytes) {
    struct stat st {};
    const Result<int> opened = openRegular(path, st);
    if (!opened) return fail(opened.error());
    const int fd = *opened;
    const std::string tooLarge = "it is larger than " + sizeText(maxBytes);
    // The size said is only a hint (files under /proc say 0): the read goes on to the end.
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(tooLarge);
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    std::string error;
    for (;;) {
        const Result<size_t> n = readSome(fd, chunk, sizeof chunk);
        if (!n) error = n.error();
        if (!n || *n == 0) break;
        if (bytes.size() + *n > maxBytes) {
            error = tooLarge;
            break;
        }
        bytes.append(chunk, *n);
    }
    ::close(fd);
    if (!error.empty()) return fail(error);
    return bytes;
}

ReadFile::ReadFile(const std::string& path) {
    struct stat st {};
    const Result<int> opened = openRegular(path, st);
    if (opened)
        fd_ = *opened;
    else
        error_ = opened.error();
}

ReadFile::~ReadFile() {
    if (fd_ >= 0) ::close(fd_);
}

Status ReadFile::rewind() {
    if (fd_ < 0) return fail(error_);
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = std::string("cannot go back to its start: ") + std::strerror(errno);
        return fail(error_);
    }
    error_.clear();
    setg(buffer_, buffer_, buffer_);
    return {};
}

ReadFile::int_type ReadFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0 || !error_.empty()) return traits_type::eof();
    const Result<size_t> n = readSome(fd_, buffer_, sizeof buffer_);
    if (!n) error_ = n.error();
    if (!n || *n == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + *n);
    return traits_type::to_int_type(*gptr());
}

std::string notAFileToWrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {}; // nothing there yet, or the open will say why
    return notRegular(st.st_mode);
}

} // namespace rr
