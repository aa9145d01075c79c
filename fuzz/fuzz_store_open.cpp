// The store's open path: any bytes as settings.db and as its last good copy, opened as the game opens
// it, read, written and closed. Every input must be taken as a store, moved aside as damage, or left alone
// with a reason; never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "platform/core/log.h"
#include "platform/storage/stored_settings.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        rr::setLogSink([](std::string_view) {});
        return scratchFolder("store");
    }();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    // The same bytes as the store's last good copy: a damaged store falls back on it, so it is read
    // as untrusted as the store itself.
    for (const char* name : {"settings.db", "settings.db.backup"}) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto store = rr::StoredSettings::open(folder);
    for (const auto& [key, value] : store->all())
        (void)store->getInt(key);
    store->setInt("TotalCoins", store->getInt("TotalCoins") + 1);
    store->setFloat("BestDistance", 1.5f);
    return 0;
}
