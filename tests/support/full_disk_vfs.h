#pragma once
// A disk with a set amount of free space, for the store's tests: an SQLite VFS over the default one
// that refuses to grow any file (or SQLite's shared-memory index) past the free bytes, failing as a
// full disk does (SQLITE_FULL, errno ENOSPC). Truncated and deleted files give their bytes back. It
// is the default VFS while it lives, so the store under test uses it without knowing.
#include <cstdint>

class FullDiskVfs {
  public:
    explicit FullDiskVfs(int64_t freeBytes);
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void setFree(int64_t bytes);
    int64_t freeBytes() const;
    // Writes refused for want of space so far.
    int refusals() const;
};
