#pragma once
// The store's files in a browser: every sync and delete SQLite makes starts a sync of the data
// folder to IndexedDB, which the browser's main loop lets finish before the game's next step
// (web_store.cpp).
namespace rr::web {

// The player's data: the folder under the one pre.js mounts from IndexedDB.
inline constexpr const char* kDataFolder = "/data/road-rot";

// Puts the synced files in front of SQLite's own, as its default; before the store opens. False
// when SQLite has no file system to wrap.
bool syncStoreFiles();

// A sync to IndexedDB is under way or waits to start: what the store has committed is not yet
// safe from a tab closed. Says the first refusal in the log.
bool storeSyncPending();

} // namespace rr::web
