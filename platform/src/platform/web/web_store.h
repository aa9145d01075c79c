#pragma once
// The store's files in a browser: every sync and delete SQLite makes is followed by a sync of the
// data folder to IndexedDB that the game waits for (web_store.cpp).
namespace rr::web {

// The player's data: the folder under the one pre.js mounts from IndexedDB.
inline constexpr const char* kDataFolder = "/data/road-rot";

// Puts the synced files in front of SQLite's own, as its default; before the store opens. False
// when SQLite has no file system to wrap.
bool syncStoreFiles();

} // namespace rr::web
