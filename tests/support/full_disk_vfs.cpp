/*
 * Stands in for SQLite's default VFS and makes its files behave as if the disk had a set number of
 * bytes left. The constructor registers the shim as default; xOpen then puts a small wrapper in
 * front of the base VFS's own file, and calls on the wrapper pass through to that file. Writes
 * that grow a file and new shared-memory regions are paid for through take, while truncating,
 * deleting and dropping shared memory give bytes back. The callbacks share one global state, so a
 * single instance can exist at a time, and its files must be closed before it is destroyed.
 */
#include "support/full_disk_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// SQLite keeps pointers to vfs while it is registered, and open files point at methods, so this
// object has to outlive both uses.
struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    sqlite3_io_methods methods{};
    int64_t free = 0;
    int refusals = 0;
    bool justRefused = false;
};

State* state = nullptr;

struct ShimFile {
    sqlite3_file file; // first, so SQLite's pointer is ours
    sqlite3_file* inner;
    int shmRegions;
    int shmRegionSize;
};

sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->inner;
}

// Takes `bytes` of the free space, or refuses as a full disk does.
bool take(int64_t bytes) {
    // A write that does not grow the file costs nothing and succeeds even with no free space.
    if (bytes <= 0) {
        state->justRefused = false;
        return true;
    }
    if (bytes > state->free) {
        ++state->refusals;
        state->justRefused = true;
        errno = ENOSPC;
        return false;
    }
    state->free -= bytes;
    state->justRefused = false;
    return true;
}

int64_t sizeOf(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    return f->pMethods->xFileSize(f, &size) == SQLITE_OK ? size : 0;
}

int xClose(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return inner(f)->pMethods->xRead(inner(f), p, n, at);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    // Growth is the end of the write minus the current size. With a 4096-byte file, writing 4096
    // bytes at 4096 costs 4096, while the same write at 0 gives 0 and is free.
    if (!take(at + n - sizeOf(inner(f)))) return SQLITE_FULL;
    return inner(f)->pMethods->xWrite(inner(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // The old size has to be read before the truncate, which destroys it.
    const int64_t before = sizeOf(inner(f));
    const int rc = inner(f)->pMethods->xTruncate(inner(f), size);
    if (rc == SQLITE_OK && size < before) state->free += before - size;
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    if (extend && region >= shim->shmRegions) {
        // The default VFS writes to every page of a new region so that a full disk fails here
        // rather than later as a bus error; so does this one.
        if (!take(int64_t{region + 1 - shim->shmRegions} * size)) return SQLITE_IOERR_SHMSIZE;
        shim->shmRegions = region + 1;
        shim->shmRegionSize = size;
    }
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    if (deleteFlag) state->free += int64_t{shim->shmRegions} * shim->shmRegionSize;
    // Zeroed so that a second unmap credits nothing and a later mapping is charged from region 0
    // again.
    shim->shmRegions = 0;
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return inner(f)->pMethods->xUnfetch(inner(f), at, p);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(ShimFile));
    shim->shmRegions = 0;
    shim->shmRegionSize = 0;
    f->pMethods = nullptr;
    const int rc = state->base->xOpen(state->base, name, shim->inner, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so the wrapper gets
    // methods exactly when the inner file has them.
    if (shim->inner->pMethods) f->pMethods = &state->methods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat st {};
    // Measured before the delete, since the size is gone afterwards; a file that cannot be
    // examined credits 0.
    const int64_t size = ::stat(name, &st) == 0 ? st.st_size : 0;
    const int rc = state->base->xDelete(state->base, name, syncDir);
    if (rc == SQLITE_OK) state->free += size;
    return rc;
}

int xGetLastError(sqlite3_vfs*, int n, char* out) {
    // What the last refusal set, as the default VFS reports errno.
    if (state->justRefused) return ENOSPC;
    return state->base->xGetLastError ? state->base->xGetLastError(state->base, n, out) : 0;
}

} // namespace

FullDiskVfs::FullDiskVfs(int64_t freeBytes) {
    // Throwing here leaves the existing instance's state intact, because the destructor does not
    // run for an object whose constructor threw.
    if (state) throw std::logic_error("one full disk at a time");
    state = new State();
    State& s = *state;
    // Looked up before registering the shim, which would otherwise find itself and forward calls
    // in a loop.
    s.base = sqlite3_vfs_find(nullptr);
    s.free = freeBytes;
    s.vfs = *s.base;
    // SQLite allocates szOsFile bytes per file, so this reserves room for the wrapper and the base
    // VFS's file right behind it.
    s.vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + s.base->szOsFile;
    s.vfs.zName = "roadrot-full-disk";
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = xOpen;
    s.vfs.xDelete = xDelete;
    s.vfs.xGetLastError = xGetLastError;
    s.methods = {3,
                 xClose,
                 xRead,
                 xWrite,
                 xTruncate,
                 xSync,
                 xFileSize,
                 xLock,
                 xUnlock,
                 xCheckReservedLock,
                 xFileControl,
                 xSectorSize,
                 xDeviceCharacteristics,
                 xShmMap,
                 xShmLock,
                 xShmBarrier,
                 xShmUnmap,
                 xFetch,
                 xUnfetch};
    sqlite3_vfs_register(&s.vfs, 1);
}

FullDiskVfs::~FullDiskVfs() {
    // Unregistering comes before the delete because SQLite's VFS list points into state.
    // Registering the base again makes it the default once more.
    sqlite3_vfs_unregister(&state->vfs);
    sqlite3_vfs_register(state->base, 1);
    delete state;
    state = nullptr;
}

// Replaces the remaining space rather than adding to it, and leaves the refusal count as it was.
void FullDiskVfs::setFree(int64_t bytes) {
    state->free = bytes;
    state->justRefused = false;
}

int64_t FullDiskVfs::freeBytes() const {
    return state->free;
}

int FullDiskVfs::refusals() const {
    return state->refusals;
}
