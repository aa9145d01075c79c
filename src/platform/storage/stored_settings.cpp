#include "platform/storage/stored_settings.h"

#include "platform/core/log.h"

#include <sqlite3.h>

#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <ctime>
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

// A failure while opening: what went wrong, and whether the file itself is to blame (and so is to be
// moved aside) or only something passing, such as another process holding the lock.
struct OpenError {
    std::string reason;
    bool fileAtFault = true;
};

} // namespace

struct StoredSettings::Db {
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
        OpenError e;
        const int code = handle ? sqlite3_errcode(handle) : SQLITE_CANTOPEN;
        e.reason = std::string(what) + ": " + (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
        const int primary = code & 0xff;
        e.fileAtFault = primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
        return e;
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

    // Opens the store at `file`, checks it is sound and ours, and loads it into `cache`.
    static std::unique_ptr<Db> open(const std::filesystem::path& file, std::map<std::string, Value>& cache,
                                    int& skipped, OpenError& err) {
        auto db = std::make_unique<Db>();
        const std::string name = pathText(file);
        if (sqlite3_open_v2(name.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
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
        if (sqlite3_db_readonly(db->handle, "main") == 1) {
            err = {"file is read-only", true};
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
        // WAL keeps each commit to one synced append; if the file system cannot do WAL, the rollback
        // journal with synchronous=FULL is just as durable, only slower.
        std::string mode;
        if (!db->firstRow("PRAGMA journal_mode=WAL", mode)) {
            err = db->error("cannot set the journal");
            return nullptr;
        }
        if (!db->exec("PRAGMA synchronous=FULL")) {
            err = db->error("cannot make commits durable");
            return nullptr;
        }
        if (!db->exec(kCreateTable)) {
            err = db->error("cannot create the settings table");
            return nullptr;
        }
        if (sqlite3_prepare_v3(db->handle, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &db->upsert, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v3(db->handle, "DELETE FROM settings", -1, SQLITE_PREPARE_PERSISTENT, &db->clear,
                               nullptr) != SQLITE_OK) {
            err = db->error("cannot prepare writes");
            return nullptr;
        }
        std::map<std::string, Value> loaded;
        if (!db->load(loaded, skipped)) {
            err = db->error("cannot read the settings");
            return nullptr;
        }
        sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        cache = std::move(loaded);
        return db;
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
// earlier moved-aside store is never overwritten. Returns the new name of the store, or empty.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& why) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path target;
    for (int n = 0; n < 1000 && target.empty(); ++n) {
        auto candidate = withSuffix(file, ".corrupt-" + stamp + (n ? "-" + std::to_string(n) : ""));
        if (!somethingAt(candidate) && !somethingAt(withSuffix(candidate, "-wal")) &&
            !somethingAt(withSuffix(candidate, "-shm")))
            target = std::move(candidate);
    }
    if (target.empty()) {
        why = "no free name to move it to";
        return {};
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        why = "cannot move it aside: " + ec.message();
        return {};
    }
    // A journal left beside the fresh store would be replayed into it, so it must go along.
    for (const char* side : {"-wal", "-shm"}) {
        if (!somethingAt(withSuffix(file, side))) continue;
        std::filesystem::rename(withSuffix(file, side), withSuffix(target, side), ec);
        if (ec) {
            why = "moved it aside to " + pathText(target) + " but cannot move its " + side +
                  " file: " + ec.message();
            return {};
        }
    }
    return target;
}

std::atomic<StoredSettings*> currentStore{nullptr};

} // namespace

std::unique_ptr<StoredSettings> StoredSettings::inMemory() {
    return std::unique_ptr<StoredSettings>(new StoredSettings());
}

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& folder) {
    auto store = inMemory();
    try {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            logLine("settings: cannot create the folder " + pathText(folder) + " (" + ec.message() +
                    "); settings are kept in memory only");
            return store;
        }
        const std::filesystem::path file = folder / kFileName;
        int skipped = 0;
        OpenError err;
        const bool hadJournal[] = {somethingAt(withSuffix(file, "-wal")),
                                   somethingAt(withSuffix(file, "-shm"))};
        store->db_ = Db::open(file, store->cache_, skipped, err);
        if (!store->db_) {
            // Journal files the failed attempt itself made hold nothing of the player's; left behind,
            // they would only be moved aside as if they were evidence.
            if (!hadJournal[0]) std::filesystem::remove(withSuffix(file, "-wal"), ec);
            if (!hadJournal[1]) std::filesystem::remove(withSuffix(file, "-shm"), ec);
            std::string line = "settings: " + pathText(file) + " is unusable (" + err.reason + ")";
            std::string why;
            std::filesystem::path movedTo;
            if (!err.fileAtFault) {
                line += "; left it in place";
            } else if (!somethingAt(file)) {
                line += "; there is no file to move aside";
            } else if (movedTo = moveAside(file, why); movedTo.empty()) {
                line += "; " + why;
            } else {
                line += "; moved it aside to " + pathText(movedTo);
                store->cache_.clear();
                skipped = 0;
                store->db_ = Db::open(file, store->cache_, skipped, err);
                if (!store->db_)
                    line += ", but cannot start a new store there (" + err.reason + ")";
                else
                    line += " and started an empty store";
            }
            if (!store->db_) line += "; settings are kept in memory only";
            store->cache_.clear();
            logLine(line);
        } else if (skipped > 0) {
            logLine("settings: ignored " + std::to_string(skipped) + " unreadable entries in " +
                    pathText(file));
        }
        if (store->db_) store->file_ = file;
    } catch (...) {
        // Only an allocation failure gets here; the game can still run on an in-memory store.
        store->db_.reset();
        store->file_.clear();
    }
    return store;
}

StoredSettings::~StoredSettings() = default;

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

void StoredSettings::write(const std::string& key, const Value& value) {
    const auto it = cache_.find(key);
    // Menus may set the same value every frame; a value already on disk needs no further sync.
    if (it != cache_.end() && sameValue(it->second, value) && (!db_ || !db_->failing)) return;
    cache_.insert_or_assign(it, key, value);
    if (!db_) return;

    sqlite3_stmt* stmt = db_->upsert;
    int rc = SQLITE_TOOBIG;
    if (key.size() <= static_cast<size_t>(INT_MAX)) {
        const bool isFloat = std::holds_alternative<float>(value);
        const sqlite3_int64 raw = isFloat ? sqlite3_int64{std::bit_cast<uint32_t>(std::get<float>(value))}
                                          : sqlite3_int64{std::get<int32_t>(value)};
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, isFloat ? kFloatKind : kIntKind);
        sqlite3_bind_int64(stmt, 3, raw);
        // In autocommit mode a step that finishes has committed, and synchronous=FULL has synced it.
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_DONE) {
        db_->failing = false;
    } else if (!db_->failing) {
        db_->failing = true;
        logLine("settings: cannot save \"" + key + "\" to " + pathText(file_) + " (" + sqlite3_errstr(rc) +
                "); it holds for this session only");
    }
}

bool StoredSettings::lastChangeSaved() const {
    return db_ && !db_->failing;
}

void StoredSettings::deleteAll() {
    cache_.clear();
    if (!db_) return;
    const int rc = sqlite3_step(db_->clear);
    sqlite3_reset(db_->clear);
    if (rc == SQLITE_DONE) {
        db_->failing = false;
    } else if (!db_->failing) {
        db_->failing = true;
        logLine("settings: cannot delete the settings in " + pathText(file_) + " (" + sqlite3_errstr(rc) +
                "); they come back in the next session");
    }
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
