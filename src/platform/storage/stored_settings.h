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
// and savingProblem() says why nothing is being saved. One data folder serves one copy of the game:
// the store holds a lock on it for its life, and a second copy is refused (refused()).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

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
    // Another copy of the game holds this data folder; this store saves nothing and reads nothing.
    bool refused() const { return refused_; }
    // Calls `handler` once with savingProblem() when saving stops (at once if it already has);
    // the app tells the player.
    void onSavingStopped(std::function<void(const std::string&)> handler);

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
    std::function<void(const std::string&)> onStopped_;
    // The data folder's lock, held while the store lives (-1 when none).
    int lockFd_ = -1;
};

// The default folder of the store: $XDG_DATA_HOME/road-rot (if absolute), else ~/.local/share/road-rot,
// else road-rot-data in the current directory.
std::filesystem::path defaultDataFolder();

} // namespace rr
