#pragma once
// StoredSettings: the player's persistent key-value store of 32-bit ints and floats.
//
// Every read names the default returned when the key is absent (or holds the other type). Every set
// is visible at once to all later reads and has reached the disk before it returns, so a process
// killed right after a set finds the value in its next run.
//
// Only a store whose content is proven bad (not a store at all, a failed check, a table of another
// shape) is moved aside (never deleted), and a fresh one started. A store that is sound but cannot
// be opened for writing (a full disk, a read-only file or folder, another user's folder, I/O
// errors) stays where it is: the session plays on what could be read (or on defaults), in memory,
// and savingProblem() says why nothing is being saved. Such a store is tried again now and then
// (poll(), and the next set after a while); once it can be written, every change of the session goes
// to it in one transaction, and saving has resumed. One data folder serves one copy of the game: the
// store holds a lock on it for its life, and a second copy is refused (refused()), as is a copy that
// finds the lock file there but cannot open it.
//
// After each clean start a copy of the store is kept beside it (settings.db.backup); a store found
// damaged starts again from that copy, and recoveryNotice() tells the player what was kept.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/core/result.h"

namespace rr {

class StoredSettings {
  public:
    using Value = std::variant<int32_t, float>;

    // Opens (or creates) the store in `folder` (created if missing). Never fails: on any problem it
    // logs one line and goes on in memory with what could be read.
    static std::unique_ptr<StoredSettings> open(const std::filesystem::path& folder);
    // A store that lives in memory only (tests, or when no folder can be written).
    static std::unique_ptr<StoredSettings> inMemory();

    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    bool hasKey(const std::string& key) const;
    // The stored value whatever its type; nothing when the key is absent.
    std::optional<Value> value(const std::string& key) const;
    // True when the last change reached the disk; false after one that holds for this session only
    // (a store that cannot be written, or one kept in memory).
    bool lastChangeSaved() const;
    // Removes every key at once; the only removal there is.
    void deleteAll();
    // Every key with its value, sorted by key (for dumps and inspectors).
    const std::map<std::string, Value>& all() const { return cache_; }
    // The file behind the store; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

    // Why the player's progress is not reaching the disk, in a few words ("the disk is full");
    // empty while every change is saved.
    const std::string& savingProblem() const { return problem_; }
    // Another copy of the game holds this data folder, or the folder's lock file is there but cannot
    // be opened (so nothing would keep a second copy out); this store saves nothing and reads nothing,
    // and savingProblem() says which.
    bool refused() const { return refused_; }
    // Refused because another copy of the game holds the folder (rather than for its lock file).
    bool heldByAnotherCopy() const { return heldByAnotherCopy_; }
    // Calls `handler` once with savingProblem() when saving stops (at once if it already has);
    // the app tells the player.
    void onSavingStopped(std::function<void(const std::string&)> handler);
    // Calls `handler` each time saving works again after it had stopped (a store that could not be
    // written at start, or a disk that refused a change, now takes every change of the session).
    void onSavingResumed(std::function<void()> handler);
    // How often a store that could not be opened for writing is tried again.
    static constexpr std::chrono::seconds kRetryEvery{5};
    // Cheap enough for every frame: tries a store that could not be opened for writing again once
    // kRetryEvery has passed since the last try (`now` is for tests).
    void poll(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

    // What the player is to be told about a store found damaged at start, in one or two sentences:
    // whether the last good copy was restored (and from when) and where the damaged file was kept.
    // Empty when the store opened as it was.
    const std::string& recoveryNotice() const { return recovery_; }

    // One change of the player's that sets several keys (a purchase: its charge, the item, its next
    // price): every set made while a batch lives is held back and goes to the disk in one
    // transaction when the outermost batch ends, so a kill at any instant leaves all of the change
    // or none of it. Reads see each set at once, as always. Batches nest; only the outermost writes.
    class Batch {
      public:
        explicit Batch(StoredSettings& store = current());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        StoredSettings& store_;
    };

    // The store the game's components use; set by the app at start. Tests may swap it.
    static StoredSettings& current();
    static void setCurrent(StoredSettings* store);

  private:
    StoredSettings() = default;
    struct Db;
    void write(const std::string& key, const Value& value);
    // Writes every change not yet on disk in one transaction; reports the first failure.
    void flush();
    void stopSaving(const std::string& why);
    // Opens the store that could not be opened for writing at start and writes the session's changes
    // over what it holds; true once it is saving.
    bool reopen(std::chrono::steady_clock::time_point now);
    // Reads the last good copy of the damaged store `file` in place of the store's content: the
    // copy's date, or the reason it cannot be used.
    Result<std::string> readBackup(const std::filesystem::path& file);

    std::map<std::string, Value> cache_;
    std::unique_ptr<Db> db_;
    std::filesystem::path file_;
    // Changes the disk has not taken yet (a failed write is tried again with the next one).
    std::set<std::string> unsaved_;
    bool unsavedClear_ = false;
    // Open batches; changes wait for the disk while it is above 0.
    int batchDepth_ = 0;
    std::string problem_;
    bool refused_ = false;
    bool heldByAnotherCopy_ = false;
    std::function<void(const std::string&)> onStopped_;
    std::function<void()> onResumed_;
    // The data folder while a store that could not be opened for writing is tried again (empty
    // otherwise), and when the next try is due.
    std::filesystem::path retryFolder_;
    std::chrono::steady_clock::time_point nextTry_{};
    std::string recovery_;
    // The data folder's lock, held while the store lives (-1 when none).
    int lockFd_ = -1;
};

// The default folder of the store: $XDG_DATA_HOME/road-rot (if absolute), else ~/.local/share/road-rot,
// else road-rot-data in the current directory.
std::filesystem::path defaultDataFolder();

} // namespace rr
