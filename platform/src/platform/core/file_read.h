#pragma once
// Files the game reads (scene data, fonts, input scripts, the store's header) and the files it
// writes (the dump, the frame log, screenshots): plain files only. A FIFO would block the open, a
// device would read for ever, and a failed read must be a message, never an exception out of the
// stream library. Reasons read as a clause after the file's name: "it is a FIFO".
#include <cstddef>
#include <streambuf>
#include <string>

#include "platform/core/result.h"

namespace rr {

// The bytes of all of `path` when it is a regular file of at most `maxBytes`; otherwise why not
// (what the path is instead, that it is larger, or the system's reason for a failed open or read).
Result<std::string> readWholeFile(const std::string& path, size_t maxBytes);

// An open regular file read a piece at a time, as a stream's buffer: what streams through a file
// without holding it whole (an input script). A failed read ends the stream early and says why in
// error(), where the stream library would throw.
class ReadFile : public std::streambuf {
  public:
    // Opens `path` when it is a regular file; otherwise ok() is false and error() says why.
    explicit ReadFile(const std::string& path);
    ~ReadFile() override;
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    // Open, and no read has failed.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Back to the first byte, for another pass; fails (and error() says so too) when it cannot.
    Status rewind();

  protected:
    int_type underflow() override;

  private:
    int fd_ = -1;
    std::string error_;
    char buffer_[16384];
};

// Why `path` cannot take a file written over it: it is a FIFO (the open would wait for a reader),
// a device, a socket or a folder. Empty when it is a regular file, or nothing is there yet.
std::string notAFileToWrite(const std::string& path);

} // namespace rr
