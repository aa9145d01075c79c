#include "platform/storage/stored_settings.h"

#include "platform/core/file_read.h"
#include "platform/core/log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace rr {

namespace {

// Floats are kept as their 32-bit pattern rather than as REAL: SQLite turns NaN into NULL, and the
// pattern keeps every value (NaN payloads, -0.0, infinities) exactly as the game set it.
enum Kind : int { kIntKind = 0, kFloatKind = 1 };

constexpr const char* kFileName = "settings.db";
// Held while a copy of the game uses the data folder; never deleted (deleting a lock file races).
constexpr const char* kLockName = "settings.db.lock";
// The store as it was after the last clean start, and the name it is written under before it is whole.
constexpr const char* kBackupSuffix = ".backup";
constexpr const char* kBackupDraftSuffix = ".backup-new";
constexpr int kCheckpointPages = 16;
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=65536";

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "kind INTEGER NOT NULL, "
                                     "value INTEGER NOT NULL) WITHOUT ROWID";

// The ON CONFLICT target also proves at prepare time that the key column is really unique.
constexpr const char* kUpsert = "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

std::string pathText(const std::filesystem::path& p) {
    return p.string();
}

bool sameValue(const StoredSettings::Value& a, const StoredSettings::Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
    return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// A failure while opening: what went wrong, and whether the content itself is proven bad (and so is
// to be moved aside) or the store is only out of reach (full disk, permissions, locks, I/O), when it
// must stay exactly where it is.
struct OpenError {
    std::string reason;
    bool damaged = false;
};

bool damageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool writable(const std::filesystem::path& p) {
    return ::access(p.c_str(), W_OK) == 0;
}

bool diskFull(const std::filesystem::path& folder) {
    struct statvfs fs {};
    return ::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0 && fs.f_blocks > 0;
}

// What keeps the store from being written, in the player's words: the file system is asked first, as
// SQLite reports a read-only file, a full disk and a locked-out folder alike as I/O or open errors.
std::string whyUnwritable(const std::filesystem::path& file, int code, int sysErrno,
                          std::string_view sqliteText) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const int primary = code & 0xff;
    std::error_code ec;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT || diskFull(folder))
        return "the disk is full";
    if (sysErrno == EROFS) return "the disk is read-only";
    if (std::filesystem::exists(file, ec) && ::access(file.c_str(), R_OK) != 0)
        return "the file " + file.string() + " cannot be read (" + std::strerror(errno) + ")";
    if (!writable(folder)) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && st.st_uid != ::geteuid())
            return "the folder " + folder.string() + " belongs to another user";
        return "the folder " + folder.string() + " cannot be written to";
    }
    if (std::filesystem::exists(file, ec) && !writable(file))
        return "the file " + file.string() + " is read-only";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program holds the store's lock";
    std::string why(sqliteText);
    if (sysErrno != 0) why += std::string(" (") + std::strerror(sysErrno) + ")";
    return why;
}

// Fails for a file that is there but does not even start like a store: SQLite would take a short
// one for an empty store and write over it. What is not there, or cannot be read, passes.
Status mayBeAStore(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (ec || !std::filesystem::exists(status)) return {};
    if (std::filesystem::is_symlink(status)) return {}; // judged by what it points to
    if (!std::filesystem::is_regular_file(status))
        return fail(std::filesystem::is_directory(status) ? "a folder is in its place" : "it is not a file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return {};
    ReadFile in(file.string());
    static constexpr char kMagic[] = "SQLite format 3";
    char head[sizeof kMagic] = {};
    in.sgetn(head, sizeof head);
    if (!in.ok()) return {}; // unreadable proves nothing about the content
    if (size < 100 || std::memcmp(head, kMagic, sizeof kMagic) != 0)
        return fail("it is not a settings store (" + std::to_string(size) + " bytes" +
                    (size < 100 ? ", shorter than a store's header)" : ", no store header)"));
    return {};
}

// A path as a file: URI, for the immutable read of a store in a folder SQLite cannot write.
std::string fileUri(const std::filesystem::path& p) {
    std::string out = "file:";
    for (const unsigned char c : p.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?immutable=1";
}

} // namespace

struct StoredSettings::Db {
    enum class Access { ReadWrite, ReadOnly, Immutable };

    std::filesystem::path file;
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
    // Set after a write fails, so a failing disk is reported once rather than on every set.
    bool failing = false;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(clear);
        if (handle) sqlite3_close_v2(handle);
    }

    OpenError error(std::string_view what) const {
        const int code = handle ? sqlite3_extended_errcode(handle) : SQLITE_CANTOPEN;
        const std::string text =
            std::string(what) + ": " + (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
        if (damageCode(code)) return {text, true};
        return {whyUnwritable(file, code, handle ? sqlite3_system_errno(handle) : 0, text), false};
    }

    bool exec(const char* sql) const {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Runs a statement that yields one text row and returns that text (empty on error).
    bool firstRow(const char* sql, std::string& out) const {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK;
        if (ok) {
            const int rc = sqlite3_step(stmt);
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
            out = rc == SQLITE_ROW ? columnText(stmt, 0) : std::string();
        }
        sqlite3_finalize(stmt);
        return ok;
    }

    bool schemaIsUsable() const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA table_info(settings)", -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        struct Column {
            const char* name;
            const char* type;
            bool key;
        };
        static constexpr Column expected[] = {
            {"key", "TEXT", true}, {"kind", "INTEGER", false}, {"value", "INTEGER", false}};
        size_t seen = 0;
        bool ok = true;
        while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
            if (seen >= std::size(expected)) {
                ok = false;
                break;
            }
            const Column& want = expected[seen++];
            ok = equalsIgnoringCase(columnText(stmt, 1), want.name) &&
                 equalsIgnoringCase(columnText(stmt, 2), want.type) &&
                 (sqlite3_column_int(stmt, 5) != 0) == want.key;
        }
        sqlite3_finalize(stmt);
        return ok && seen == std::size(expected);
    }

    // Reads every usable row; rows that hold nothing the game could have written count as absent.
    bool load(std::map<std::string, Value>& into, int& skipped) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr) !=
            SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const bool shaped = sqlite3_column_type(stmt, 0) == SQLITE_TEXT &&
                                sqlite3_column_type(stmt, 1) == SQLITE_INTEGER &&
                                sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
            const sqlite3_int64 kind = sqlite3_column_int64(stmt, 1);
            const sqlite3_int64 raw = sqlite3_column_int64(stmt, 2);
            if (shaped && kind == kIntKind && raw >= INT32_MIN && raw <= INT32_MAX) {
                into[columnText(stmt, 0)] = static_cast<int32_t>(raw);
            } else if (shaped && kind == kFloatKind && raw >= 0 && raw <= UINT32_MAX) {
                into[columnText(stmt, 0)] = std::bit_cast<float>(static_cast<uint32_t>(raw));
            } else {
                ++skipped;
            }
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }

    // Opens the store at `file`, checks it is sound and ours, and loads it into `cache`. Only
    // ReadWrite makes it ready for writes; the others read a store that cannot be written.
    static std::unique_ptr<Db> open(const std::filesystem::path& file, Access access,
                                    std::map<std::string, Value>& cache, int& skipped, OpenError& err) {
        auto db = std::make_unique<Db>();
        db->file = file;
        const std::string name = access == Access::Immutable ? fileUri(file) : pathText(file);
        const int flags = access == Access::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                          : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                       : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(name.c_str(), &db->handle, flags, nullptr) != SQLITE_OK) {
            err = db->error("cannot open");
            return nullptr;
        }
        sqlite3_extended_result_codes(db->handle, 1);
        // A store found unusable is moved aside as it is: closing must not checkpoint a stale journal
        // into it. Turned back on once the store is known to be good.
        sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db->handle, 2000);

        std::string check;
        if (!db->firstRow("PRAGMA quick_check", check)) {
            err = db->error("cannot read");
            return nullptr;
        }
        if (check != "ok") {
            err = {"integrity check failed: " + check, true};
            return nullptr;
        }
        // SQLite opens a file it may not write read-only without a word.
        if (access == Access::ReadWrite && sqlite3_db_readonly(db->handle, "main") == 1) {
            err = {whyUnwritable(file, SQLITE_READONLY, EACCES, "the store is read-only"), false};
            return nullptr;
        }
        // Judged before anything is written, so a file of the wrong shape is moved aside untouched.
        std::string existing;
        if (!db->firstRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                          existing)) {
            err = db->error("cannot read the schema");
            return nullptr;
        }
        if (!existing.empty() && !db->schemaIsUsable()) {
            err = {"the settings table has a shape this game cannot use", true};
            return nullptr;
        }
        if (access == Access::ReadWrite && !db->prepareWrites(err)) return nullptr;
        std::map<std::string, Value> loaded;
        if ((access == Access::ReadWrite || !existing.empty()) && !db->load(loaded, skipped)) {
            err = db->error("cannot read the settings");
            return nullptr;
        }
        if (access == Access::ReadWrite)
            sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        cache = std::move(loaded);
        return db;
    }

    bool prepareWrites(OpenError& err) {
        // WAL keeps each commit to one synced append; if the file system cannot do WAL, the rollback
        // journal with synchronous=FULL is just as durable, only slower.
        std::string mode;
        if (!firstRow("PRAGMA journal_mode=WAL", mode)) {
            err = error("cannot set the journal");
            return false;
        }
        if (!exec("PRAGMA synchronous=FULL")) {
            err = error("cannot make commits durable");
            return false;
        }
        // The journal is folded back into the store every few changes and cut back afterwards, so
        // it stays a few pages long instead of growing a page per change up to megabytes: on a
        // nearly full disk that growth alone would stop saving.
        sqlite3_wal_autocheckpoint(handle, kCheckpointPages);
        if (!exec(kJournalSizeLimit)) {
            err = error("cannot limit the journal");
            return false;
        }
        if (!exec(kCreateTable)) {
            err = error("cannot create the settings table");
            return false;
        }
        if (sqlite3_prepare_v3(handle, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v3(handle, "DELETE FROM settings", -1, SQLITE_PREPARE_PERSISTENT, &clear,
                               nullptr) != SQLITE_OK) {
            err = error("cannot prepare writes");
            return false;
        }
        return true;
    }

    static int stepOnce(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int upsertOne(const std::string& key, const Value& value) const {
        if (key.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
        const bool isFloat = std::holds_alternative<float>(value);
        const sqlite3_int64 raw = isFloat ? sqlite3_int64{std::bit_cast<uint32_t>(std::get<float>(value))}
                                          : sqlite3_int64{std::get<int32_t>(value)};
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, isFloat ? kFloatKind : kIntKind);
        sqlite3_bind_int64(upsert, 3, raw);
        return stepOnce(upsert);
    }

    // Writes the changes in one transaction (autocommit when there is only one); SQLITE_OK once it
    // has committed, and with synchronous=FULL a commit has been synced.
    int save(const std::map<std::string, Value>& cache, const std::set<std::string>& keys, bool clearFirst) {
        const bool several = keys.size() + (clearFirst ? 1 : 0) > 1;
        int rc = several ? sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
        if (rc == SQLITE_OK && clearFirst) rc = stepOnce(clear);
        for (auto k = keys.begin(); rc == SQLITE_OK && k != keys.end(); ++k)
            rc = upsertOne(*k, cache.at(*k));
        if (rc == SQLITE_OK && several) rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(handle))
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }

    bool outOfSpace(int rc) const {
        const int primary = rc & 0xff;
        return primary == SQLITE_FULL || (primary == SQLITE_IOERR && sqlite3_system_errno(handle) == ENOSPC);
    }
};

namespace {

bool somethingAt(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Moves the store and its journal files to the first free settings.db.corrupt-<time>[-n] name, so an
// earlier moved-aside store is never overwritten. Gives the new name of the store.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path target;
    for (int n = 0; n < 1000 && target.empty(); ++n) {
        auto candidate = withSuffix(file, ".corrupt-" + stamp + (n ? "-" + std::to_string(n) : ""));
        if (!somethingAt(candidate) && !somethingAt(withSuffix(candidate, "-wal")) &&
            !somethingAt(withSuffix(candidate, "-shm")))
            target = std::move(candidate);
    }
    if (target.empty()) return fail("no free name to move it to");
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) return fail("cannot move it aside: " + ec.message());
    // A journal left beside the fresh store would be replayed into it, so it must go along.
    for (const char* side : {"-wal", "-shm"}) {
        if (!somethingAt(withSuffix(file, side))) continue;
        std::filesystem::rename(withSuffix(file, side), withSuffix(target, side), ec);
        if (ec)
            return fail("moved it aside to " + pathText(target) + " but cannot move its " + side +
                        " file: " + ec.message());
    }
    return target;
}

// Journal files an attempt to open the store itself made hold nothing of the player's; left behind,
// they would only be moved aside as if they were evidence, or taken for a crashed session's.
class NewJournals {
  public:
    explicit NewJournals(const std::filesystem::path& file)
        : file_(file), had_{somethingAt(withSuffix(file, "-wal")), somethingAt(withSuffix(file, "-shm"))} {}
    void drop() const {
        std::error_code ec;
        if (!had_[0]) std::filesystem::remove(withSuffix(file_, "-wal"), ec);
        if (!had_[1]) std::filesystem::remove(withSuffix(file_, "-shm"), ec);
    }

  private:
    std::filesystem::path file_;
    bool had_[2];
};

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the store, as it stands after a clean start, to settings.db.backup: written whole under a
// draft name, synced, then renamed over the old copy, so that whatever happens there is one whole
// copy. A disk that cannot take it keeps the old copy; the store itself is none the worse.
void keepBackup(sqlite3* handle, const std::filesystem::path& file) {
    const std::filesystem::path backup = withSuffix(file, kBackupSuffix);
    const std::filesystem::path draft = withSuffix(file, kBackupDraftSuffix);
    std::error_code ec;
    std::filesystem::remove(draft, ec); // a draft cut short by a kill; VACUUM INTO wants no file there
    const std::string name = pathText(draft);
    sqlite3_stmt* stmt = nullptr;
    bool ok =
        sqlite3_prepare_v2(handle, "VACUUM INTO ?1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    if (ok) {
        const int fd = ::open(draft.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (ok) {
        std::filesystem::rename(draft, backup, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(draft, ec);
        return;
    }
    syncFolder(file.parent_path());
}

// When a file was last written, in the player's local time.
std::string modifiedWhen(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "an earlier start";
    std::tm local{};
    ::localtime_r(&st.st_mtime, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) ? text : "an earlier start";
}

std::atomic<StoredSettings*> currentStore{nullptr};

} // namespace

std::unique_ptr<StoredSettings> StoredSettings::inMemory() {
    return std::unique_ptr<StoredSettings>(new StoredSettings());
}

namespace {

enum class Lock {
    Held,
    // Another copy of the game has it.
    HeldElsewhere,
    // The lock file is there but cannot be opened: no copy could keep another out.
    Unopenable,
    // No lock to be had: a folder where not even the lock file can be made cannot be saved to by any
    // copy, so none is needed (and a file system without locks keeps nobody out anyway).
    None,
};

// Takes the data folder's lock into `fd` (-1 unless Held); `why` says what is wrong when Unopenable.
Lock lockFolder(const std::filesystem::path& folder, int& fd, std::string& why) {
    const std::filesystem::path lock = folder / kLockName;
    fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock works on a read-only descriptor, so a lock file the player may only read still serves.
    if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (!somethingAt(lock)) return Lock::None;
        why = "the lock file " + pathText(lock) + " cannot be opened (" + std::strerror(error) + ")";
        return Lock::Unopenable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        fd = -1;
        return busy ? Lock::HeldElsewhere : Lock::None;
    }
    return Lock::Held;
}

std::string settingsCount(size_t n) {
    return std::to_string(n) + (n == 1 ? " stored setting" : " stored settings");
}

} // namespace

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& folder) {
    auto store = inMemory();
    // A store out of reach now may be written later: it is tried again, and the session's changes
    // are kept for it meanwhile.
    auto retryLater = [&] {
        store->retryFolder_ = folder;
        store->nextTry_ = std::chrono::steady_clock::now() + kRetryEvery;
    };
    try {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            store->problem_ = "the folder " + pathText(folder) + " cannot be made (" + ec.message() + ")";
            logLine("settings: cannot create the folder " + pathText(folder) + " (" + ec.message() +
                    "); playing on defaults, nothing is saved until it can be made");
            retryLater();
            return store;
        }
        std::string lockWhy;
        const Lock lock = lockFolder(folder, store->lockFd_, lockWhy);
        if (lock == Lock::HeldElsewhere) {
            store->refused_ = true;
            store->heldByAnotherCopy_ = true;
            store->problem_ = "another copy of the game is using " + pathText(folder);
            logLine("settings: another copy of the game is using the data folder " + pathText(folder) +
                    "; this copy neither reads nor saves it");
            return store;
        }
        if (lock == Lock::Unopenable) {
            // Unlocked, a second copy could start on the folder and each overwrite the other's progress.
            store->refused_ = true;
            store->problem_ = lockWhy;
            logLine("settings: " + lockWhy +
                    ", so nothing keeps a second copy of the game off the data folder " + pathText(folder) +
                    "; this copy neither reads nor saves it");
            return store;
        }
        const std::filesystem::path file = folder / kFileName;
        int skipped = 0;
        OpenError err;
        const NewJournals journals(file);
        if (Status shape = mayBeAStore(file); !shape)
            err = {shape.error(), true};
        else
            store->db_ = Db::open(file, Db::Access::ReadWrite, store->cache_, skipped, err);
        const bool clean = store->db_ != nullptr;

        if (!store->db_ && !err.damaged) {
            // Sound as far as anyone knows, only out of reach: it stays exactly as it is, and the
            // session plays on what can be read from it.
            const std::string why = err.reason;
            journals.drop();
            std::string line = "settings: cannot save to " + pathText(file) + " (" + why + ")";
            if (!somethingAt(file)) {
                line += "; playing on defaults";
            } else {
                OpenError readErr;
                bool read = false;
                for (Db::Access access : {Db::Access::ReadOnly, Db::Access::Immutable}) {
                    skipped = 0;
                    read = Db::open(file, access, store->cache_, skipped, readErr) != nullptr;
                    journals.drop();
                    if (read || readErr.damaged) break;
                }
                if (read)
                    line += "; playing on the " + settingsCount(store->cache_.size()) + " read from it";
                else if (!readErr.damaged)
                    line += "; cannot read it either (" + readErr.reason + "), playing on defaults";
                else
                    err = readErr; // proven bad after all: handled as damage below
            }
            if (!err.damaged) {
                logLine(line + "; it is left as it is and nothing is saved until it can be written");
                store->problem_ = why;
                retryLater();
                return store;
            }
        }
        if (!store->db_) {
            journals.drop();
            std::string line = "settings: " + pathText(file) + " is damaged (" + err.reason + ")";
            std::filesystem::path movedTo;
            store->cache_.clear();
            const Result<std::string> backup = store->readBackup(file);
            const bool restored = backup.ok();
            const std::string when = backup.valueOr({});
            if (!somethingAt(file)) {
                line += "; there is no file to move aside";
            } else if (Result<std::filesystem::path> moved = moveAside(file); !moved) {
                line += "; " + moved.error();
                store->problem_ = "the damaged store cannot be moved aside (" + moved.error() + ")";
            } else {
                movedTo = *moved;
                line += "; moved it aside to " + pathText(movedTo);
                skipped = 0;
                std::map<std::string, Value> fresh;
                store->db_ = Db::open(file, Db::Access::ReadWrite, fresh, skipped, err);
                if (!store->db_) {
                    line += ", but cannot start a new store there (" + err.reason + ")";
                    store->problem_ = err.reason;
                    journals.drop();
                    retryLater();
                } else {
                    line += restored ? " and started a new store" : " and started an empty store";
                }
            }
            if (restored)
                line += std::string(store->db_ ? " from" : "; playing on") + " its last good copy, of " +
                        when + " (" + settingsCount(store->cache_.size()) + ")";
            else
                line += "; " + backup.error();
            if (!store->db_) {
                line += store->retryFolder_.empty() ? "; nothing is saved this session"
                                                    : "; nothing is saved until it can be";
                if (store->problem_.empty()) store->problem_ = err.reason;
            }
            // The restored settings go to the new store as soon as there is one.
            if (store->db_ || !store->retryFolder_.empty())
                for (const auto& [key, value] : store->cache_)
                    store->unsaved_.insert(key);
            const std::string kept = !movedTo.empty()
                                         ? "the damaged file was kept as " + movedTo.filename().string()
                                     : somethingAt(file) ? "the damaged file was left where it is"
                                                         : "";
            store->recovery_ =
                restored
                    ? "Your saved progress was damaged; the last good copy, from " + when + ", was restored"
                    : "Your saved progress was damaged and could not be recovered; starting afresh";
            store->recovery_ += kept.empty() ? "." : " (" + kept + ").";
            logLine(line);
        } else if (skipped > 0) {
            logLine("settings: ignored " + std::to_string(skipped) + " unreadable entries in " +
                    pathText(file));
        }
        if (store->db_) store->file_ = file;
        // Only a store that passed its check is worth keeping a copy of.
        if (clean) keepBackup(store->db_->handle, file);
        if (store->db_ && !store->unsaved_.empty()) store->flush();
    } catch (...) {
        // Only an allocation failure gets here; the game can still run on an in-memory store.
        store->db_.reset();
        store->file_.clear();
        store->retryFolder_.clear();
        if (store->problem_.empty()) store->problem_ = "out of memory";
    }
    return store;
}

Result<std::string> StoredSettings::readBackup(const std::filesystem::path& file) {
    const std::filesystem::path backup = withSuffix(file, kBackupSuffix);
    if (!somethingAt(backup)) return fail("there is no earlier copy of it to start from");
    std::map<std::string, Value> rows;
    int skipped = 0;
    OpenError err;
    if (Status shape = mayBeAStore(backup); !shape)
        err = {shape.error(), true};
    else if (Db::open(backup, Db::Access::Immutable, rows, skipped, err)) {
        cache_ = std::move(rows);
        return modifiedWhen(backup);
    }
    return fail("its last good copy " + pathText(backup) + " cannot be used either (" + err.reason + ")");
}

bool StoredSettings::reopen(std::chrono::steady_clock::time_point now) {
    nextTry_ = now + kRetryEvery;
    const std::filesystem::path folder = retryFolder_;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    if (lockFd_ < 0) {
        std::string why;
        const Lock lock = lockFolder(folder, lockFd_, why);
        if (lock == Lock::HeldElsewhere || lock == Lock::Unopenable) {
            retryFolder_.clear();
            logLine("settings: " +
                    (lock == Lock::HeldElsewhere
                         ? "another copy of the game has taken the data folder " + pathText(folder)
                         : why) +
                    " since this one started; this session's changes stay in memory");
            return false;
        }
    }
    const std::filesystem::path file = folder / kFileName;
    const NewJournals journals(file);
    std::map<std::string, Value> loaded;
    int skipped = 0;
    OpenError err;
    std::unique_ptr<Db> db;
    if (Status shape = mayBeAStore(file); !shape)
        err = {shape.error(), true};
    else
        db = Db::open(file, Db::Access::ReadWrite, loaded, skipped, err);
    if (!db) {
        journals.drop();
        if (err.damaged) {
            // Moving it aside is the next start's business; this session keeps its changes in memory.
            retryFolder_.clear();
            logLine("settings: " + pathText(file) + " can be reached now but is damaged (" + err.reason +
                    "); it is left for the next start, and this session's changes stay in memory");
        }
        return false;
    }
    // What the session changed goes over what the store holds; the rest of it stays as it is.
    if (unsavedClear_) loaded.clear();
    for (const auto& key : unsaved_)
        loaded.insert_or_assign(key, cache_.at(key));
    cache_ = std::move(loaded);
    db_ = std::move(db);
    file_ = file;
    retryFolder_.clear();
    // From here on it is a store whose writes failed: flush says that saving works again, or stays
    // quiet if the disk still refuses the changes (the player has been told already).
    db_->failing = true;
    flush();
    return !db_->failing;
}

StoredSettings::~StoredSettings() {
    // Nobody is left to tell at exit.
    onStopped_ = nullptr;
    onResumed_ = nullptr;
    // A last try for what the disk would not take; the log has said so already if it fails again.
    if (!db_ && !retryFolder_.empty() && (!unsaved_.empty() || unsavedClear_))
        reopen(std::chrono::steady_clock::now());
    if (db_ && (!unsaved_.empty() || unsavedClear_)) flush();
    db_.reset(); // closed (and checkpointed) before the folder is free for the next copy
    if (lockFd_ >= 0) ::close(lockFd_);
}

void StoredSettings::onSavingStopped(std::function<void(const std::string&)> handler) {
    onStopped_ = std::move(handler);
    if (!problem_.empty() && onStopped_) onStopped_(problem_);
}

void StoredSettings::onSavingResumed(std::function<void()> handler) {
    onResumed_ = std::move(handler);
}

void StoredSettings::poll(std::chrono::steady_clock::time_point now) {
    // Inside a batch the change is not whole yet; it goes when the batch ends.
    if (db_ || retryFolder_.empty() || batchDepth_ > 0 || now < nextTry_) return;
    reopen(now);
}

void StoredSettings::stopSaving(const std::string& why) {
    if (!problem_.empty()) return;
    problem_ = why;
    if (onStopped_) onStopped_(why);
}

int32_t StoredSettings::getInt(const std::string& key, int32_t defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float StoredSettings::getFloat(const std::string& key, float defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

void StoredSettings::setInt(const std::string& key, int32_t value) {
    write(key, value);
}

void StoredSettings::setFloat(const std::string& key, float value) {
    write(key, value);
}

bool StoredSettings::hasKey(const std::string& key) const {
    return cache_.contains(key);
}

std::optional<StoredSettings::Value> StoredSettings::value(const std::string& key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void StoredSettings::write(const std::string& key, const Value& value) {
    const auto it = cache_.find(key);
    // Menus may set the same value every frame; a value already on disk needs no further sync, and
    // one still waiting for the disk goes with the next change (a failing disk is not hammered
    // every frame, nor a locked store waited on every frame).
    if (it != cache_.end() && sameValue(it->second, value)) return;
    cache_.insert_or_assign(it, key, value);
    if (!db_) {
        // Kept for a store that may yet be written; tried again only every so often.
        if (retryFolder_.empty()) return;
        unsaved_.insert(key);
        if (batchDepth_ == 0) poll();
        return;
    }
    unsaved_.insert(key);
    if (batchDepth_ == 0) flush();
}

bool StoredSettings::lastChangeSaved() const {
    return db_ && !db_->failing;
}

void StoredSettings::deleteAll() {
    cache_.clear();
    if (!db_ && retryFolder_.empty()) return;
    unsaved_.clear();
    unsavedClear_ = true;
    if (batchDepth_ > 0) return;
    if (db_)
        flush();
    else
        poll();
}

StoredSettings::Batch::Batch(StoredSettings& store) : store_(store) {
    ++store_.batchDepth_;
}

StoredSettings::Batch::~Batch() {
    if (--store_.batchDepth_ > 0) return;
    if (!store_.db_)
        store_.poll();
    else if (!store_.unsaved_.empty() || store_.unsavedClear_)
        store_.flush();
}

void StoredSettings::flush() {
    int rc = db_->save(cache_, unsaved_, unsavedClear_);
    if (db_->outOfSpace(rc)) {
        // Folding the journal into the store and cutting it to nothing frees its pages for this write.
        sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        rc = db_->save(cache_, unsaved_, unsavedClear_);
    }
    if (rc == SQLITE_OK) {
        unsaved_.clear();
        unsavedClear_ = false;
        if (db_->failing) {
            db_->failing = false;
            problem_.clear();
            logLine("settings: saving to " + pathText(file_) + " again; every change is on disk");
            if (onResumed_) onResumed_();
        }
        return;
    }
    if (db_->failing) return;
    db_->failing = true;
    const std::string why = whyUnwritable(file_, rc, sqlite3_system_errno(db_->handle), sqlite3_errstr(rc));
    logLine("settings: cannot save to " + pathText(file_) + " (" + why +
            "); changes hold for this session only until saving works again");
    stopSaving(why);
}

StoredSettings& StoredSettings::current() {
    if (StoredSettings* store = currentStore.load()) return *store;
    // Kept in memory so that a test or tool that never chose a store cannot touch the player's data.
    static const std::unique_ptr<StoredSettings> fallback = inMemory();
    return *fallback;
}

void StoredSettings::setCurrent(StoredSettings* store) {
    currentStore.store(store);
}

std::filesystem::path defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "road-rot";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "road-rot";
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path("road-rot-data") : here / "road-rot-data";
}

} // namespace rr
