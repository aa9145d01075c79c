#pragma once
// StoredSettings: the player's persistent key-value store of 32-bit ints and floats.
//
// Every read names the default returned when the key is absent (or holds the other type). Every set
// is visible at once to all later reads and has reached the disk before it returns, so a process
// killed right after a set finds the value in its next run. A store file that cannot be opened or
// is corrupt is moved aside (never deleted) with one log line, and the game goes on with defaults.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace rr {

class StoredSettings {
  public:
    using Value = std::variant<int32_t, float>;

    // Opens (or creates) the store in `folder` (created if missing). Never fails: on any problem it
    // logs one line and goes on with an empty store kept in memory only if the disk cannot be used.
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

    // The store the game's components use; set by the app at start. Tests may swap it.
    static StoredSettings& current();
    static void setCurrent(StoredSettings* store);

  private:
    StoredSettings() = default;
    struct Db;
    void write(const std::string& key, const Value& value);

    std::map<std::string, Value> cache_;
    std::unique_ptr<Db> db_;
    std::filesystem::path file_;
};

// The default folder of the store: $XDG_DATA_HOME/road-rot (if absolute), else ~/.local/share/road-rot,
// else road-rot-data in the current directory.
std::filesystem::path defaultDataFolder();

} // namespace rr
