// The player's store in a browser: its folder lives in IndexedDB (IDBFS, mounted and read in by
// pre.js before the game starts), and the page's copy in memory reaches IndexedDB only when it is
// synced. Every file sync and delete SQLite makes (a commit's end, a journal's removal) starts a
// sync of the folder to IndexedDB, and the browser's main loop (web_loop.cpp) steps the game no
// further until it is done, so a change that StoredSettings has committed is in IndexedDB before
// the game goes on: a tab closed or a browser killed right after a purchase keeps it. The store's
// own file handling (stored_settings.cpp) stays as on the desktop; only the file system under it is
// wrapped, as SQLite's default.
#include <emscripten.h>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/web/web_store.h"

// clang-format off
// Writes the mounted folders' changes to IndexedDB, once what runs now has returned to the browser:
// a commit syncs its journal, then the database, then deletes the journal, and a sync that listed
// the files in between would find one gone. One sync runs at a time: one asked for meanwhile runs
// once that one is done (it writes all that changed since), so the second of two commits in a row
// is never left behind by the first's sync.
EM_JS(void, roadrot_sync_store, (), {
    if (typeof IDBFS == 'undefined' || !Module.roadrotStoreMounted) return;
    var sync = Module.roadrotStoreSync;
    if (!sync) {
        sync = Module.roadrotStoreSync = {running: false, queued: false, refused: false};
        sync.start = function() {
            sync.running = true;
            sync.queued = false;
            FS.syncfs(false, function(err) {
                if (err) {
                    console.warn('road-rot: the saved game could not be written to IndexedDB: ' + err);
                    sync.refused = true;
                }
                sync.running = false;
                if (sync.queued) sync.start();
            });
        };
    }
    if (sync.queued) return; // the one to come writes this change too
    sync.queued = true;
    if (!sync.running) Promise.resolve().then(sync.start);
});

// 1 while a sync runs or waits to, plus 2 when one was refused since the last look.
EM_JS(int, roadrot_store_sync_state, (), {
    var sync = Module.roadrotStoreSync;
    if (!sync) return 0;
    var state = (sync.running || sync.queued ? 1 : 0) | (sync.refused ? 2 : 0);
    sync.refused = false;
    return state;
});
// clang-format on

namespace {

sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gSynced{};
sqlite3_io_methods gMethods{};
bool gTold = false;

// A file of the base file system, with the wrapper's methods in front.
struct File {
    sqlite3_file base; // the wrapper's: pMethods = &gMethods
    sqlite3_file* real;
};

// Whether a sync is still under way; says once, the first time IndexedDB refuses one, that the
// game plays on from memory.
bool syncing() {
    const int state = roadrot_store_sync_state();
    if ((state & 2) && !gTold) {
        gTold = true;
        rr::logLine("the browser's storage refused the saved game: progress holds until the page closes");
    }
    return (state & 1) != 0;
}

void synced(int rc) {
    if (rc != SQLITE_OK) return;
    roadrot_sync_store();
    (void)syncing();
}

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    int rc = real(f)->pMethods->xSync(real(f), flags);
    synced(rc);
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// No shared memory (version 1 of the methods): SQLite then refuses WAL, and the rollback journal,
// with its removal synced as the commit, serves.

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    auto* f = reinterpret_cast<File*>(out);
    f->base.pMethods = nullptr;
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(gBase->szOsFile));
    if (!f->real) return SQLITE_NOMEM;
    int rc = gBase->xOpen(gBase, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(f->real);
        f->real = nullptr;
        return rc;
    }
    f->base.pMethods = &gMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    int rc = gBase->xDelete(gBase, name, syncDir);
    // A rollback journal's removal is its commit.
    synced(rc);
    return rc;
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gBase->xAccess(gBase, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gBase->xFullPathname(gBase, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return gBase->xRandomness(gBase, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return gBase->xSleep(gBase, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return gBase->xCurrentTime(gBase, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return gBase->xGetLastError ? gBase->xGetLastError(gBase, n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gBase->xCurrentTimeInt64(gBase, out);
}

} // namespace

namespace rr::web {

bool syncStoreFiles() {
    if (gBase) return true;
    if (sqlite3_initialize() != SQLITE_OK || !(gBase = sqlite3_vfs_find(nullptr))) return false;
    gMethods.iVersion = 1;
    gMethods.xClose = xClose;
    gMethods.xRead = xRead;
    gMethods.xWrite = xWrite;
    gMethods.xTruncate = xTruncate;
    gMethods.xSync = xSync;
    gMethods.xFileSize = xFileSize;
    gMethods.xLock = xLock;
    gMethods.xUnlock = xUnlock;
    gMethods.xCheckReservedLock = xCheckReservedLock;
    gMethods.xFileControl = xFileControl;
    gMethods.xSectorSize = xSectorSize;
    gMethods.xDeviceCharacteristics = xDeviceCharacteristics;

    gSynced.iVersion = 2;
    gSynced.szOsFile = static_cast<int>(sizeof(File));
    gSynced.mxPathname = gBase->mxPathname;
    gSynced.zName = "roadrot-synced";
    gSynced.xOpen = xOpen;
    gSynced.xDelete = xDelete;
    gSynced.xAccess = xAccess;
    gSynced.xFullPathname = xFullPathname;
    gSynced.xRandomness = xRandomness;
    gSynced.xSleep = xSleep;
    gSynced.xCurrentTime = xCurrentTime;
    gSynced.xGetLastError = xGetLastError;
    gSynced.xCurrentTimeInt64 = xCurrentTimeInt64;
    return sqlite3_vfs_register(&gSynced, 1) == SQLITE_OK;
}

bool storeSyncPending() {
    return syncing();
}

} // namespace rr::web
