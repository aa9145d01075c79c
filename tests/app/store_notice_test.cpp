// What the app tells the player on screen about the store at start: a damaged store and what was
// kept of it, and a lock file in the way of the one-copy lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/app.h"
#include "platform/storage/stored_settings.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole app headless in this process on a data folder prepared beforehand, then checks
// its exit code and what is left in the folder. For a damaged store, the test writes a value,
// closes and reopens the store so that a copy is kept, overwrites the main file and starts the
// app. The notice is read from the app's dump, and the store is opened once more to see which
// value survived. A dump that does not parse gives a discarded value instead of an exception.
nlohmann::json readDump(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Truncates the file and fills it with one repeated byte, so nothing of the old content remains.
// The stream is a temporary that closes at the end of the statement, which puts the bytes in place
// before the app opens the store.
void damage(const fs::path& file) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
}

TEST(StoreNotice, ADamagedStoreTellsThePlayerWhatWasKept) {
    struct Case {
        const char* name;
        bool copyKept;
        const char* said;
        int32_t coins;
    };
    const Case cases[] = {
        {"with a good copy", true, "the last good copy", 1234},
        {"without one", false, "could not be recovered", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("roadrot-store-notice");
        const fs::path data = folder.path() / "data";
        {
            // The inner scope closes this store before it is opened again below.
            auto store = rr::StoredSettings::open(data);
            store->setInt("TotalCoins", 1234);
        }
        rr::StoredSettings::open(data); // a clean start keeps the copy
        // Only the copy is removed, so both cases meet the same damaged main file and differ in
        // what there is to recover from.
        if (!c.copyKept) fs::remove(data / "settings.db.backup");
        damage(data / "settings.db");
        const std::string dump = folder.file("out.json");
        ASSERT_EQ(rr::runApp(gameArguments({"--headless", "--scene", "Mainmenu", "--frames", "3",
                                            "--data-dir", data.string(), "--dump", dump}),
                             ROADROT_SCENES_DIR),
                  0);
        const nlohmann::json d = readDump(dump);
        ASSERT_TRUE(d.is_object());
        const std::string notice = d["notice"].get<std::string>();
        EXPECT_NE(notice.find(c.said), std::string::npos) << notice;
        EXPECT_NE(notice.find("settings.db.corrupt-"), std::string::npos) << notice;
        // Opened after the app has returned: 1234 comes back from the copy, while a store started
        // afresh has no such key and gives 0.
        EXPECT_EQ(rr::StoredSettings::open(data)->getInt("TotalCoins"), c.coins);
    }
}

TEST(StoreNotice, ALockFileThatCannotBeOpenedStopsTheGame) {
    TempFolder folder("roadrot-store-notice");
    const fs::path data = folder.path() / "data";
    fs::create_symlink("settings.db.lock", data / "settings.db.lock"); // a link to itself
    EXPECT_EQ(rr::runApp(gameArguments({"--headless", "--frames", "3", "--data-dir", data.string()}),
                         ROADROT_SCENES_DIR),
              1);
    EXPECT_FALSE(fs::exists(data / "settings.db")) << "nothing was read or written";
}

} // namespace
