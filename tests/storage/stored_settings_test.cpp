/*
 * Checks the settings store, which keeps ints and floats by key in an SQLite file named
 * settings.db, from plain round trips to a damaged file, a full disk, missing rights, a second
 * copy and a killed process. Most tests open a store on a folder of their own, change it, let it
 * close and open it again to see what reached the disk. An open store holds a lock on its folder,
 * so one has to be gone before the next is opened there. Checks that need another user, a mount or
 * a sudden death run in a forked child and report back through a pipe.
 */
#include "platform/storage/stored_settings.h"

#include "platform/core/log.h"
#include "support/full_disk_vfs.h"
#include "support/temp_folder.h"
#include "support/test_names.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace rr {
namespace {

// Lets tests compare floats by representation. With == a 0.0f would equal -0.0f and a NaN would
// differ from itself, so neither could show an exact round trip.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Reads the whole file without newline translation. A file that can't be opened gives an empty
// string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content of the file, and creates it if needed; the folder must exist. The
// stream closes on return, so a store may be opened on the file at once.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL straight on a store file, to shape files the game itself would never write.
void rawSql(const fs::path& file, const std::string& sql) {
    // sqlite3_open creates a missing file, which lets the callers build a database from nothing as
    // well as alter one.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied because sqlite3_free takes it away. The result is asserted last, so that
    // a failing statement still closes the database and leaves no handle on the file.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Names in `folder` that start with `prefix`, so tests find moved-aside stores without knowing the time.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    // Directory order is unspecified. Sorted, a name comes before the same name with "-shm" or
    // "-wal" added, so front() is the store itself and not one of its journal files.
    std::sort(found.begin(), found.end());
    return found;
}

// Repeatable noise: the same seed gives the same bytes, so a failure can be run again, and other
// seeds give other contents. The unsigned arithmetic wraps, which is well defined. The byte is
// taken from bit 16 up because the low bits of such a generator repeat in short cycles.
std::string garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Gives each test a folder path that doesn't exist yet, so that opening a store also has to create
// it. A test that writes files before any store is opened creates the folder itself.
class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Counts on across the tests of one process, so two of them don't share a folder.
        static int counter = 0;
        folder_ = testTempPath("roadrot-settings-" + std::to_string(counter++));
        fs::remove_all(folder_);
    }
    void TearDown() override {
        // With an error code the calls don't throw, so a test that never made its folder still
        // tears down quietly.
        std::error_code ec;
        // A test may have locked the folder; it must still be cleaned up.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }
    // The caller owns the store and thereby the folder's lock. Tests put it in a block or reset it
    // before opening the next; a bare openStore() statement opens and closes at once, which stands
    // for a whole clean start and exit.
    std::unique_ptr<StoredSettings> openStore() { return StoredSettings::open(folder_); }
    // What another reader of the file sees now: the value of "TotalCoins" straight from SQLite.
    int openStoreWhileOpen(const StoredSettings&) const {
        sqlite3* db = nullptr;
        // Stays -1 if the file, the table or the row is missing, so a failed read can't pass for
        // one of the values the tests expect.
        int value = -1;
        // Opened for reading through a connection of its own, so it sees what has been committed
        // and not what the store holds in memory.
        if (sqlite3_open_v2(storeFile().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'TotalCoins'", -1, &stmt,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                value = sqlite3_column_int(stmt, 0);
            // Finalizing a null statement does nothing, so this also covers a failed prepare. The
            // handle is closed even after a failed open, as SQLite asks.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return value;
    }
    fs::path storeFile() const { return folder_ / "settings.db"; }

    fs::path folder_;
};

// Runs the same checks on a store in memory and one on disk, so the two can't drift apart in what
// a missing key gives: the caller's default, or zero without one.
TEST_F(StoredSettingsTest, AbsentKeysGiveTheNamedDefault) {
    std::unique_ptr<StoredSettings> stores[] = {StoredSettings::inMemory(), openStore()};
    for (const auto& store : stores) {
        EXPECT_EQ(store->getInt("missing", 42), 42);
        EXPECT_EQ(store->getInt("missing"), 0);
        EXPECT_EQ(bits(store->getFloat("missing", -3.25f)), bits(-3.25f));
        EXPECT_EQ(bits(store->getFloat("missing")), bits(0.0f));
        EXPECT_FALSE(store->hasKey("missing"));
        EXPECT_TRUE(store->all().empty());
    }
}

// Both missing levels of the path must be created. An empty file() is how a store says that it
// isn't kept on disk, which many tests below rely on.
TEST_F(StoredSettingsTest, OpenCreatesTheFolderAndNamesTheFile) {
    const fs::path nested = folder_ / "nested" / "deeper";
    auto store = StoredSettings::open(nested);
    EXPECT_EQ(store->file(), nested / "settings.db");
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.db"));
    EXPECT_TRUE(StoredSettings::inMemory()->file().empty());
}

// Covers both ends of the 32-bit range. The default of 99 is not among the values, so a lost key
// can't look like a right answer.
TEST_F(StoredSettingsTest, IntsRoundTripExactlyAndSurviveReopen) {
    const std::vector<int32_t> values = {0, 1, -1, 7, -123456789, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    {
        // The block closes this store, so the second half reads what the file holds and not what
        // this object remembers.
        auto store = openStore();
        for (size_t i = 0; i < values.size(); ++i) {
            store->setInt("i" + std::to_string(i), values[i]);
            EXPECT_EQ(store->getInt("i" + std::to_string(i), 99), values[i]) << i;
        }
    }
    auto store = openStore();
    ASSERT_EQ(store->all().size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(store->getInt("i" + std::to_string(i), 99), values[i]) << i;
}

// Includes the values that a trip through text or a double comparison would spoil: the signed
// zero, the smallest denormal, the infinities and NaNs. 16777217 is 2^24 + 1, which a float can't
// hold, so the literal is already 16777216 before it is stored.
TEST_F(StoredSettingsTest, FloatsRoundTripBitExactAndSurviveReopen) {
    const std::vector<float> values = {
        0.0f,
        -0.0f,
        0.1f,
        -2.5f,
        1.0f / 3.0f,
        16777217.0f,
        3.0e38f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0xffc01234u), // a negative NaN with a payload
    };
    {
        auto store = openStore();
        for (size_t i = 0; i < values.size(); ++i) {
            store->setFloat("f" + std::to_string(i), values[i]);
            EXPECT_EQ(bits(store->getFloat("f" + std::to_string(i), 99.0f)), bits(values[i])) << i;
        }
    }
    auto store = openStore();
    ASSERT_EQ(store->all().size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(bits(store->getFloat("f" + std::to_string(i), 99.0f)), bits(values[i])) << i;
}

// Asking for an int under a float's key, or the other way round, counts as absence and converts
// nothing: "volume" holds 0.75f and getInt gives the default of -1.
TEST_F(StoredSettingsTest, ReadingTheOtherTypeGivesTheDefault) {
    {
        auto store = openStore();
        store->setInt("count", 5);
        store->setFloat("volume", 0.75f);
        // Changing a key's type replaces it rather than keeping both.
        store->setInt("switched", 3);
        store->setFloat("switched", 1.5f);
    }
    auto store = openStore();
    EXPECT_EQ(bits(store->getFloat("count", 9.5f)), bits(9.5f));
    EXPECT_EQ(store->getInt("count", -1), 5);
    EXPECT_EQ(store->getInt("volume", -1), -1);
    EXPECT_EQ(bits(store->getFloat("volume", 9.5f)), bits(0.75f));
    // "switched" was last set as a float, so its int is gone, and the three keys counted below
    // show that no second row was left for it.
    EXPECT_EQ(store->getInt("switched", -1), -1);
    EXPECT_EQ(bits(store->getFloat("switched", 9.5f)), bits(1.5f));
    EXPECT_TRUE(store->hasKey("volume"));
    EXPECT_EQ(store->all().size(), 3u);
}

TEST_F(StoredSettingsTest, OverwriteKeepsOnlyTheLastValue) {
    {
        auto store = openStore();
        for (int32_t v : {1, 2, 3, 2, -40})
            store->setInt("laps", v);
        store->setFloat("speed", 1.0f);
        store->setFloat("speed", 1.0f); // unchanged sets must not disturb anything
        store->setFloat("speed", -0.0f);
        store->setFloat("speed", 0.0f); // equal to -0.0f as a number, yet a different value
        EXPECT_EQ(store->getInt("laps"), -40);
    }
    auto store = openStore();
    EXPECT_EQ(store->getInt("laps"), -40);
    // Compared by bits because the last two sets were -0.0f and then 0.0f. A store that skipped
    // unchanged values by == would have kept the -0.0f.
    EXPECT_EQ(bits(store->getFloat("speed", 5.0f)), bits(0.0f));
    EXPECT_EQ(store->all().size(), 2u);
}

// Deleting has to clear both what the session reads and what the file holds, hence one check
// before the store closes and one after it is opened again.
TEST_F(StoredSettingsTest, DeleteAllRemovesEveryKeyOnDiskToo) {
    {
        auto store = openStore();
        store->setInt("a", 1);
        store->setFloat("b", 2.0f);
        store->setInt("c", 3);
        store->deleteAll();
        EXPECT_TRUE(store->all().empty());
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_EQ(store->getInt("a", 77), 77);
    }
    {
        auto store = openStore();
        EXPECT_TRUE(store->all().empty());
        store->setInt("a", 10); // the store stays usable after a wipe
    }
    auto store = openStore();
    EXPECT_EQ(store->getInt("a"), 10);
    EXPECT_EQ(store->all().size(), 1u);
}

// Keys must be treated as data. Quotes and semicolons would alter a statement pasted together from
// text, "?1" and ":name" look like SQL parameters, and the three spellings of "speed" must stay
// three keys.
TEST_F(StoredSettingsTest, AnyKeyIsStoredExactly) {
    const std::vector<std::string> keys = {
        "x'); DROP TABLE settings;--",
        "'; DELETE FROM settings; SELECT '",
        "\"double\" and 'single' quotes",
        "100% _like_ [globs] *",
        "?1",
        ":name",
        "@at $dollar",
        "",
        " padded ",
        "Speed",
        "speed",
        "SPEED",
        "руль ハンドル 🚗",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        std::string(1000, 'k'),
    };
    {
        // The value is the key's index plus 100, so two keys that fell together would show as a
        // wrong value as well as a wrong count.
        auto store = openStore();
        for (size_t i = 0; i < keys.size(); ++i)
            store->setInt(keys[i], static_cast<int32_t>(i) + 100);
    }
    auto store = openStore();
    ASSERT_EQ(store->all().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->getInt(keys[i], -1), static_cast<int32_t>(i) + 100) << i;
    // Two keys begin with "nul" and a zero byte. If keys were cut at that byte, this lookup would
    // find one of them.
    EXPECT_FALSE(store->hasKey("nul"));
    EXPECT_FALSE(store->hasKey("x"));
}

// The store in memory has to keep the same rules as the one on disk: exact values, the default for
// the other type, and an empty store after deleteAll().
TEST_F(StoredSettingsTest, InMemoryStoreBehavesLikeTheDiskStore) {
    auto store = StoredSettings::inMemory();
    store->setInt("k", INT32_MIN);
    store->setFloat("f", -0.0f);
    EXPECT_EQ(store->getInt("k"), INT32_MIN);
    EXPECT_EQ(bits(store->getFloat("f", 1.0f)), bits(-0.0f));
    EXPECT_EQ(store->getInt("f", 8), 8);
    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
}

// A store that is broken in some way; each must be moved aside whole and replaced by an empty store.
struct Breakage {
    // Also the source of the test's name, through caseName().
    const char* name;
    // Gets the path where the store belongs, in a folder that already exists, and leaves the
    // broken thing there. A plain function pointer, so the lambdas in the table can't capture
    // anything.
    void (*make)(const fs::path& file);
};

// The rows run from files that aren't SQLite at all, through sound databases with the wrong table,
// to real stores that were damaged. The two tests that use the table ask the same of each row:
// moved aside whole, one log line, and a store that works again.
const Breakage kBreakages[] = {
    {"garbage bytes", [](const fs::path& f) { writeBytes(f, garbage(5000, 7)); }},
    {"text file", [](const fs::path& f) { writeBytes(f, "volume=3\nlaps=2\n"); }},
    {"garbage with journal files",
     [](const fs::path& f) {
         writeBytes(f, garbage(4096, 1));
         // += adds to the file name, giving settings.db-wal and settings.db-shm, the names SQLite
         // looks for beside a database. The / operator would make a path below it.
         writeBytes(fs::path(f) += "-wal", garbage(300, 2));
         writeBytes(fs::path(f) += "-shm", garbage(200, 3));
     }},
    {"table of another shape",
     [](const fs::path& f) {
         rawSql(f, "CREATE TABLE settings(key TEXT, value TEXT); INSERT INTO settings VALUES('a','b');");
     }},
    {"table without a unique key",
     [](const fs::path& f) { rawSql(f, "CREATE TABLE settings(key TEXT, kind INTEGER, value INTEGER);"); }},
    {"damaged pages",
     [](const fs::path& f) {
         {
             // The block closes the store before its bytes are read, and 400 keys make the file
             // longer than the three pages asserted below.
             auto store = StoredSettings::open(f.parent_path());
             for (int i = 0; i < 400; ++i)
                 store->setInt("key number " + std::to_string(i), i);
         }
         std::string bytes = readBytes(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // 1500 bytes from offset 4104 on are lost, while the first page with SQLite's header
         // stays whole. The file therefore still looks like a database, and the damage shows only
         // when its content is checked.
         const std::string noise = garbage(1500, 9);
         bytes.replace(4096 + 8, noise.size(), noise); // the inside of the second page
         writeBytes(f, bytes);
     }},
    {"a single byte", [](const fs::path& f) { writeBytes(f, "x"); }},
    {"a store cut short inside its header",
     [](const fs::path& f) {
         {
             auto store = StoredSettings::open(f.parent_path());
             store->setInt("TotalCoins", 5);
         }
         // SQLite's header is 100 bytes long, so 60 bytes keep its beginning but not all of it.
         writeBytes(f, readBytes(f).substr(0, 60));
     }},
    {"a folder in its place",
     [](const fs::path& f) {
         // Not a file at all. The small file inside lets the test see that the folder was moved
         // with what it held.
         fs::create_directories(f);
         writeBytes(f / "inside", "kept");
     }},
};

// Runs the fixture once for each kind of breakage.
class BrokenStore : public StoredSettingsTest, public ::testing::WithParamInterface<Breakage> {};

// Breaks a store, opens it and checks four things: the new store is empty and usable, one line in
// the log names both the old and the new place, the old bytes are unchanged, and the next start is
// quiet.
TEST_P(BrokenStore, BrokenStoreIsMovedAsideWithOneLogLine) {
    const Breakage& breakage = GetParam();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    breakage.make(storeFile());
    std::vector<std::pair<std::string, std::string>> before; // suffix -> bytes
    // Takes a copy of the store and its journal files before anything opens them, with the suffix
    // as the key to find them again. A folder in the store's place isn't a regular file, so the
    // list then stays empty.
    for (const char* side : {"", "-wal", "-shm"})
        if (fs::is_regular_file(fs::path(storeFile()) += side))
            before.emplace_back(side, readBytes(fs::path(storeFile()) += side));
    const bool wasFolder = fs::is_directory(storeFile());

    LogCapture log;
    {
        auto store = openStore();
        EXPECT_TRUE(store->all().empty());
        EXPECT_EQ(store->file(), storeFile());
        store->setInt("after", 5);
        store->setFloat("after float", 0.1f);
    }
    // One line even when three files move, since the player has one problem and not three.
    ASSERT_EQ(log.lines().size(), 1u);
    const auto moved = filesStartingWith(folder_, "settings.db.corrupt-");
    ASSERT_FALSE(moved.empty());
    // The shortest name sorts first, so this is the store itself; its journal files follow under
    // the same name with their suffix added.
    const fs::path aside = moved.front();
    EXPECT_TRUE(log.contains(storeFile().string())) << log.lines()[0];
    EXPECT_TRUE(log.contains(aside.string())) << log.lines()[0];
    if (wasFolder) {
        EXPECT_EQ(readBytes(aside / "inside"), "kept");
    }
    // Compared as a whole: printing a mismatch of kilobytes of garbage helps nobody. The -shm
    // file is only an index SQLite rebuilds from the -wal whenever it looks, so it merely has to
    // go along.
    for (const auto& [side, bytes] : before) {
        // The suffix goes on the new name, so SQLite can still pair the moved store with its
        // journal.
        const fs::path moved = fs::path(aside) += side;
        if (side == "-shm")
            EXPECT_TRUE(fs::exists(moved));
        else
            EXPECT_TRUE(readBytes(moved) == bytes) << "bytes of " << side << " changed";
    }
    // One moved entry for each file that was there, so nothing is left behind and nothing is
    // added. For the folder, whose list is empty, it is the one folder.
    EXPECT_EQ(moved.size(), before.empty() ? 1u : before.size());

    // The new store must be sound on disk as well. The log still has its one line, so the second
    // start found nothing wrong.
    auto reopened = openStore();
    EXPECT_EQ(reopened->getInt("after"), 5);
    EXPECT_EQ(bits(reopened->getFloat("after float")), bits(0.1f));
    EXPECT_EQ(reopened->all().size(), 2u);
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenStore, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& info) {
                             return caseName(info.param.name);
                         });

// The copy made at a clean start lies beside the store, under this name.
fs::path backupFile(const fs::path& folder) {
    return folder / "settings.db.backup";
}

// A store found damaged starts again from the copy kept at the last clean start, and the player is
// told what was kept, whichever way the store was broken.
class DamagedStoreWithACopy : public StoredSettingsTest, public ::testing::WithParamInterface<Breakage> {};

// The first block writes the settings and the next start copies them. Then the store alone is
// broken, so the values read below can come from nowhere but the copy.
TEST_P(DamagedStoreWithACopy, DamagedStoreStartsFromItsLastGoodCopy) {
    const Breakage& breakage = GetParam();
    {
        auto store = openStore();
        store->setInt("TotalCoins", 1234);
        store->setFloat("BestDistance", 321.5f);
    }
    openStore(); // a clean start keeps the copy
    const std::string copy = readBytes(backupFile(folder_));
    ASSERT_FALSE(copy.empty());
    // The breakages expect no store in the way: create_directories would fail on a file, and the
    // SQL ones would meet the existing table.
    fs::remove(storeFile());
    breakage.make(storeFile());
    // Some breakages open and fill a store of their own in this folder, which may touch the copy,
    // so the remembered bytes are put back afterwards.
    writeBytes(backupFile(folder_), copy); // as the last clean start left it

    LogCapture log;
    {
        auto store = openStore();
        EXPECT_EQ(store->getInt("TotalCoins"), 1234);
        EXPECT_EQ(bits(store->getFloat("BestDistance")), bits(321.5f));
        EXPECT_EQ(store->all().size(), 2u);
        EXPECT_EQ(store->savingProblem(), "");
        const auto moved = filesStartingWith(folder_, "settings.db.corrupt-");
        ASSERT_EQ(moved.size() >= 1, true);
        const std::string& notice = store->recoveryNotice();
        EXPECT_NE(notice.find("last good copy"), std::string::npos) << notice;
        EXPECT_NE(notice.find("restored"), std::string::npos) << notice;
        // The notice names the moved file, so the player can find what was damaged.
        EXPECT_NE(notice.find(moved.front().filename().string()), std::string::npos) << notice;
        store->setInt("after", 1);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("last good copy")) << log.lines()[0];
    auto store = openStore();
    EXPECT_EQ(store->getInt("TotalCoins"), 1234) << "the restored settings are on disk";
    EXPECT_EQ(store->getInt("after"), 1);
    // The notice belongs to the start that did the restoring. The next one finds a sound store and
    // has nothing to tell.
    EXPECT_EQ(store->recoveryNotice(), "");
}

INSTANTIATE_TEST_SUITE_P(Breakages, DamagedStoreWithACopy, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& info) {
                             return caseName(info.param.name);
                         });

// Damage found on a full disk: the store is moved aside, the session plays on the last good copy,
// and once there is room the new store starts from that copy and the session's changes.
TEST_F(StoredSettingsTest, DamagedStoreOnAFullDiskStartsFromItsCopyOnceThereIsRoom) {
    {
        // Both settings go into the copy made by the next start. One is changed in the session
        // below and the other isn't, so the end shows that the two sources are merged.
        auto store = openStore();
        store->setInt("TotalCoins", 1234);
        store->setInt("VehicleIndex", 2);
    }
    openStore();
    writeBytes(storeFile(), garbage(4096, 21));
    LogCapture log;
    {
        // Stands in for a disk with no free bytes. It is declared before the store, so it is
        // destroyed after it and is still there for the store's last writes.
        FullDiskVfs disk(0);
        auto store = openStore();
        EXPECT_EQ(store->savingProblem(), "the disk is full");
        EXPECT_EQ(store->getInt("TotalCoins"), 1234);
        EXPECT_NE(store->recoveryNotice().find("last good copy"), std::string::npos)
            << store->recoveryNotice();
        // The damaged file is moved even though there is no room for a new store yet.
        ASSERT_EQ(filesStartingWith(folder_, "settings.db.corrupt-").size(), 1u);
        int resumed = 0;
        store->onSavingResumed([&] { ++resumed; });
        store->setInt("TotalCoins", 1300);
        disk.setFree(1 << 20);
        // The time is an argument, so the test steps past the retry interval without waiting for
        // it.
        store->poll(std::chrono::steady_clock::now() + StoredSettings::kRetryEvery);
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(store->file(), storeFile());
    }
    // Two lines for the whole session, with the damage and the full disk both met at its start.
    EXPECT_EQ(log.lines().size(), 2u);
    auto store = openStore();
    EXPECT_EQ(store->getInt("TotalCoins"), 1300);
    EXPECT_EQ(store->getInt("VehicleIndex"), 2) << "the copy's other settings are on disk too";
}

// With the copy damaged too, or none kept, the store starts empty and the player hears that nothing
// could be kept, and where the damaged file went.
struct CopyBreakage {
    // Names the test case, as for the store's own breakages.
    const char* name;
    // Gets the path of an existing copy and spoils, replaces or removes it.
    void (*make)(const fs::path& copy);
};
// Ways in which the copy itself can be no help. They range from no file to one that begins like a
// sound database.
const CopyBreakage kCopyBreakages[] = {
    {"no copy", [](const fs::path& c) { fs::remove(c); }},
    {"garbage", [](const fs::path& c) { writeBytes(c, garbage(5000, 11)); }},
    {"a text file", [](const fs::path& c) { writeBytes(c, "TotalCoins=1234\n"); }},
    {"cut short inside its header", [](const fs::path& c) { writeBytes(c, readBytes(c).substr(0, 60)); }},
    {"damaged pages",
     [](const fs::path& c) {
         // The first 100 bytes, SQLite's header, are kept and everything after them is noise. A
         // look at the header alone would accept this copy, so restoring has to check the content.
         std::string bytes = readBytes(c);
         const std::string noise = garbage(bytes.size() - 100, 12);
         bytes.replace(100, noise.size(), noise);
         writeBytes(c, bytes);
     }},
    {"a folder in its place",
     [](const fs::path& c) {
         // create_directories can't replace a file, so the copy has to go first.
         fs::remove(c);
         fs::create_directories(c);
     }},
};

// Runs the fixture once for each kind of spoilt copy.
class DamagedCopy : public StoredSettingsTest, public ::testing::WithParamInterface<CopyBreakage> {};

// With neither a store nor a copy to read, the store must still open and work, empty, and tell the
// truth about it.
TEST_P(DamagedCopy, DamagedStoreWithoutAGoodCopyStartsEmpty) {
    const CopyBreakage& copy = GetParam();
    {
        auto store = openStore();
        store->setInt("TotalCoins", 1234);
    }
    openStore();
    ASSERT_TRUE(fs::exists(backupFile(folder_)));
    // The copy is spoilt after the last clean start and the store right after it. A start in
    // between would find a sound store and might write a good copy again.
    copy.make(backupFile(folder_));
    writeBytes(storeFile(), garbage(4096, 13));
    LogCapture log;
    {
        auto store = openStore();
        EXPECT_TRUE(store->all().empty());
        EXPECT_EQ(store->file(), storeFile());
        const auto moved = filesStartingWith(folder_, "settings.db.corrupt-");
        // Just the store is moved under the "corrupt" name; the spoilt copy doesn't appear there.
        ASSERT_EQ(moved.size(), 1u);
        const std::string& notice = store->recoveryNotice();
        EXPECT_NE(notice.find("could not be recovered"), std::string::npos) << notice;
        EXPECT_NE(notice.find(moved.front().filename().string()), std::string::npos) << notice;
        // The notice must not promise a restore that didn't happen.
        EXPECT_EQ(notice.find("restored"), std::string::npos) << notice;
    }
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Copies, DamagedCopy, ::testing::ValuesIn(kCopyBreakages),
                         [](const ::testing::TestParamInfo<CopyBreakage>& info) {
                             return caseName(info.param.name);
                         });

// The copy is only ever a whole store: written under another name and renamed once complete, left
// as it was when the disk cannot take a new one, and never a reason for the store not to open.
TEST_F(StoredSettingsTest, TheCopyIsWholeOrTheOldOne) {
    {
        // One key, so the copy made by the next start is plainly different from a copy of the 301
        // keys that follow.
        auto store = openStore();
        store->setInt("TotalCoins", 1);
    }
    openStore();
    const std::string oldCopy = readBytes(backupFile(folder_));
    {
        // This start may renew the copy, but the copy is made before these sets, so the 300 new
        // keys are in the store and not yet in it.
        auto store = openStore();
        for (int i = 0; i < 300; ++i)
            store->setInt("key number " + std::to_string(i), i);
    }
    writeBytes(fs::path(storeFile()) += ".backup-new", garbage(3000, 5)); // a draft cut short by a kill
    int kept = 0, made = 0;
    LogCapture quiet; // a start with too little room says so each time
    // Tries every amount of room from none to 256 KiB in steps of one 4 KiB page, 65 rounds in
    // all, so that writing the copy runs out of space at many different points.
    for (int64_t free = 0; free <= 256 * 1024; free += 4096) {
        // Each round starts from the old copy, so afterwards the file is either exactly that or a
        // new one.
        writeBytes(backupFile(folder_), oldCopy);
        std::string problem;
        {
            FullDiskVfs disk(free);
            // The store is a temporary and closes at the end of the statement, before the disk
            // goes out of scope.
            problem = openStore()->savingProblem();
        }
        if (!problem.empty()) continue; // not even the store opens with this little room
        // The draft must be gone whether the copy succeeded or not, and so must the garbage left
        // under that name before the loop.
        EXPECT_FALSE(fs::exists(fs::path(storeFile()) += ".backup-new")) << free;
        const std::string copy = readBytes(backupFile(folder_));
        if (copy == oldCopy) {
            ++kept;
            continue;
        }
        ++made;
        // The copy changed, so it has to be complete: opened on its own with plain SQLite, it must
        // hold the 300 numbered keys and TotalCoins.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(backupFile(folder_).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0), 301) << free;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Guards the sweep itself. If the rounds met just one of the two outcomes, the checks above
    // would have proved half of what they claim.
    EXPECT_GT(kept, 0) << "no room was too little for the copy";
    EXPECT_GT(made, 0) << "no room was enough for the copy";
    EXPECT_EQ(openStore()->getInt("key number 299"), 299);
}

// Breaks three stores in a row, as fast as the test can run. Moved names that rested on the time
// alone could then be the same, and one store would replace another.
TEST_F(StoredSettingsTest, RepeatedBreakageNeverOverwritesAnEarlierMovedStore) {
    fs::create_directories(folder_);
    const std::vector<std::string> contents = {garbage(1000, 1), garbage(1000, 2), garbage(1000, 3)};
    LogCapture log;
    for (const auto& bytes : contents) {
        writeBytes(storeFile(), bytes);
        openStore();
    }
    EXPECT_EQ(log.lines().size(), contents.size());
    const auto moved = filesStartingWith(folder_, "settings.db.corrupt-");
    ASSERT_EQ(moved.size(), contents.size());
    std::vector<std::string> found;
    for (const auto& p : moved)
        found.push_back(readBytes(p));
    std::vector<std::string> expected = contents;
    // Both lists are sorted because the order of the moved names needn't be the order in which the
    // stores were broken.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(StoredSettingsTest, UnusableRowsReadAsAbsent) {
    {
        auto store = openStore();
        store->setInt("good", 1);
    }
    // Rows the table accepts but the store can't use. Kind 0 marks an int and kind 1 a float kept
    // as a whole number. 7 is neither, 'abc' and 0.5 are of the wrong SQL type, and 4294967296 is
    // 2^32, beyond any 32-bit value.
    rawSql(storeFile(), "INSERT INTO settings VALUES('unknown kind', 7, 1);"
                        "INSERT INTO settings VALUES('text value', 0, 'abc');"
                        "INSERT INTO settings VALUES('int too wide', 0, 4294967296);"
                        "INSERT INTO settings VALUES('float too wide', 1, -1);"
                        "INSERT INTO settings VALUES('real value', 1, 0.5);");
    LogCapture log;
    {
        auto store = openStore();
        EXPECT_EQ(store->getInt("good"), 1);
        // Unusable rows aren't counted either, so all() and the getters agree.
        EXPECT_EQ(store->all().size(), 1u);
        EXPECT_EQ(store->getInt("int too wide", -2), -2);
        EXPECT_EQ(bits(store->getFloat("real value", 2.0f)), bits(2.0f));
        // A set on such a key has to replace the row, and the reopened store below shows that it
        // did.
        store->setInt("text value", 12);
    }
    // A few odd rows aren't damage: the store stays in place and its good settings with it.
    EXPECT_TRUE(filesStartingWith(folder_, "settings.db.corrupt-").empty());
    auto store = openStore();
    EXPECT_EQ(store->getInt("text value"), 12);
    EXPECT_EQ(store->getInt("good"), 1);
}

// A path below a plain file can't become a folder, whoever runs the test, so this needs no change
// of permissions. The store must still work for the session.
TEST_F(StoredSettingsTest, FolderThatCannotBeMadeGivesAnInMemoryStore) {
    fs::create_directories(folder_);
    writeBytes(folder_ / "plain file", "x");
    LogCapture log;
    auto store = StoredSettings::open(folder_ / "plain file" / "sub");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store->file().empty());
    store->setInt("k", 3);
    EXPECT_EQ(store->getInt("k"), 3);
    EXPECT_EQ(readBytes(folder_ / "plain file"), "x");
}

// The player's account for permission tests: as the superuser permissions bind nobody, so the
// check runs as the unprivileged "nobody" instead; anyone else is a player already.
uid_t playerUid() {
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}

// Does nothing for an ordinary user, who owns the test's files already. Run as root, it hands over
// files that root has just created, which the player could otherwise not change.
void giveToPlayer(const fs::path& p) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), playerUid(), playerUid()), 0) << p;
    }
}

// Runs `check` in a child process and returns the text it produced (one "name=value" line each);
// "failed" when the child died. `prepare` runs in the child first and may say why the check cannot
// run here (returned as "skipped").
std::map<std::string, std::string> inChild(const std::function<std::string()>& prepare,
                                           const std::function<std::string()>& check) {
    // The pipe carries the child's text, since a forked child changes just its own copy of the
    // test's memory.
    int fds[2];
    if (::pipe(fds) != 0) return {{"failed", "pipe"}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // Comes first because it may change the user or the mounts that the check depends on. If
        // it gives a reason, the check doesn't run at all.
        std::string why = prepare();
        const std::string out = why.empty() ? check() : "skipped=" + why + "\n";
        // A short or failed write ends the child with status 4, which the parent reports as
        // "failed". _exit leaves without running the exit handlers copied from the test process.
        const bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reads until the end of the pipe, which comes only when no writer is left; that is why the
    // parent closes its own writing end first. Reading before waiting keeps a child with much to
    // say from blocking on a full pipe.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::map<std::string, std::string> fields;
    // Covers a crash, a kill and an exit code other than 0, so a missing field can be told from a
    // child that died.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fields["failed"] = "child status " + std::to_string(status);
    std::istringstream lines(text);
    // Splits at the first "=", so a value may contain more of them. Values of a repeated name are
    // joined, which is how several "log" lines end up in one field; lines without "=" are dropped.
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            fields[line.substr(0, eq)] += line.substr(eq + 1);
    return fields;
}

// Runs `check` as the player (see playerUid).
std::map<std::string, std::string> asPlayer(const std::function<std::string()>& check) {
    // The user id is given up last: once it has changed, the process may no longer change its
    // groups. An ordinary user skips all of it and is the player already.
    return inChild(
        [] {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(playerUid()) != 0 || ::setuid(playerUid()) != 0))
                return std::string("cannot become the player: ") + std::strerror(errno);
            return std::string();
        },
        check);
}

// A store that is sound but that the player may not write: each must be read, played on, reported
// with what is really wrong, and left exactly as it is.
struct Lockout {
    // Also the test's name, through caseName().
    const char* name;
    // Runs in the test process before the child becomes the player, so as root it may still change
    // owners.
    void (*make)(const fs::path& folder, const fs::path& file);
    const char* why; // in the reason given
    bool needsRoot;  // only the superuser can make a folder of another user
    // False where the player can't even read the file; the session then starts without the stored
    // values.
    bool readable = true;
};

// As root the files are root's own until given away, so each row hands over what isn't part of its
// trouble. The lock file is handed over too, or the player would be refused for the lock before
// reaching the store. The row for another user's folder has nothing to do, as root has just made
// the folder.
const Lockout kLockouts[] = {
    {"a read-only file",
     [](const fs::path& folder, const fs::path& file) {
         giveToPlayer(folder);
         giveToPlayer(file);
         giveToPlayer(fs::path(folder) / "settings.db.lock");
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     "is read-only", false},
    {"a read-only folder",
     [](const fs::path& folder, const fs::path& file) {
         giveToPlayer(file);
         giveToPlayer(fs::path(folder) / "settings.db.lock");
         giveToPlayer(folder);
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     "cannot be written to", false},
    {"a folder of another user", [](const fs::path&, const fs::path&) {}, "belongs to another user", true},
    {"an unreadable file",
     [](const fs::path& folder, const fs::path& file) {
         // The store file itself is not handed over: it stays root's with mode 0600, so the player
         // can't read it.
         giveToPlayer(folder);
         giveToPlayer(fs::path(folder) / "settings.db.lock");
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
     },
     "cannot be read", true, false},
};

// Has GoogleTest print the row's name and not the bytes of a struct of pointers.
void PrintTo(const Lockout& lockout, std::ostream* os) {
    *os << lockout.name;
}

// Runs the fixture once for each kind of lockout.
class StoreLockout : public StoredSettingsTest, public ::testing::WithParamInterface<Lockout> {};

// The test process makes the store and locks it, a child opens it as the player and reports in
// text, and the test process then checks that the file is as it was.
TEST_P(StoreLockout, StoreThatCannotBeWrittenIsReadAndLeftInPlace) {
    const Lockout& lockout = GetParam();
    if (lockout.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "not checked without the superuser (it alone can make one): " << lockout.name;
    {
        auto store = openStore();
        store->setInt("TotalCoins", 1234);
        store->setFloat("best", 456.5f);
    }
    // Sets mode 755 whatever the umask is, so the player can enter the folder and a row fails for
    // its own reason alone.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    lockout.make(folder_, storeFile());
    // Read before the child starts, as the measure for "left exactly as it is".
    const std::string bytes = readBytes(storeFile());
    const fs::path folder = folder_;
    auto seen = asPlayer([&] {
        LogCapture log;
        auto store = StoredSettings::open(folder);
        std::ostringstream out;
        out << "coins=" << store->getInt("TotalCoins") << "\nbest=" << store->getFloat("best")
            << "\nproblem=" << store->savingProblem() << "\nfile=" << store->file().string() << "\n";
        // The set can't reach the file, yet the session has to read its own value back.
        store->setInt("TotalCoins", 2000);
        out << "coins after=" << store->getInt("TotalCoins") << "\nlog lines=" << log.lines().size() << "\n";
        for (const auto& line : log.lines())
            out << "log=" << line << "\n";
        return out.str();
    });
    EXPECT_FALSE(seen.contains("failed")) << seen["failed"];
    // A store that can be read gives its values even though it can't be written; one that can't be
    // read gives the defaults.
    EXPECT_EQ(seen["coins"], lockout.readable ? "1234" : "0");
    EXPECT_EQ(seen["best"], lockout.readable ? "456.5" : "0");
    EXPECT_EQ(seen["coins after"], "2000");
    // An empty path: the session isn't tied to the file it was read from.
    EXPECT_EQ(seen["file"], "");
    EXPECT_NE(seen["problem"].find(lockout.why), std::string::npos) << seen["problem"];
    EXPECT_EQ(seen["log lines"], "1");
    EXPECT_NE(seen["log"].find(storeFile().string()), std::string::npos) << seen["log"];
    EXPECT_NE(seen["log"].find(lockout.why), std::string::npos) << seen["log"];

    // Lifts the lock so that the checks below and the reopening can reach the file again.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(storeFile(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(filesStartingWith(folder_, "settings.db.corrupt-").empty());
    EXPECT_FALSE(fs::exists(fs::path(storeFile()) += "-wal"));
    EXPECT_TRUE(readBytes(storeFile()) == bytes) << "the store's bytes changed";
    // Still 1234: the 2000 set by the player stayed in that session.
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 1234);
}

INSTANTIATE_TEST_SUITE_P(Lockouts, StoreLockout, ::testing::ValuesIn(kLockouts),
                         [](const ::testing::TestParamInfo<Lockout>& info) {
                             return caseName(info.param.name);
                         });

// Moving a file aside is a rename, which needs the right to write in its folder. With mode 0500
// that fails, so the broken file must stay and the session runs from memory.
TEST_F(StoredSettingsTest, BrokenStoreInALockedFolderGivesAnInMemoryStore) {
    fs::create_directories(folder_);
    const std::string bytes = garbage(2000, 4);
    writeBytes(storeFile(), bytes);
    giveToPlayer(folder_);
    giveToPlayer(storeFile());
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path folder = folder_;
    auto seen = asPlayer([&] {
        LogCapture log;
        auto store = StoredSettings::open(folder);
        store->setInt("k", 3);
        std::ostringstream out;
        // Reported as text because the child's store and log can't be seen from the test process.
        out << "k=" << store->getInt("k") << "\nfile=" << store->file().string()
            << "\nproblem=" << store->savingProblem() << "\nlog lines=" << log.lines().size() << "\n";
        for (const auto& line : log.lines())
            out << "log=" << line << "\n";
        return out.str();
    });
    EXPECT_FALSE(seen.contains("failed")) << seen["failed"];
    EXPECT_EQ(seen["log lines"], "1");
    EXPECT_NE(seen["log"].find(storeFile().string()), std::string::npos) << seen["log"];
    EXPECT_NE(seen["problem"].find("cannot be moved aside"), std::string::npos) << seen["problem"];
    EXPECT_EQ(seen["file"], "");
    EXPECT_EQ(seen["k"], "3");
    fs::permissions(folder_, fs::perms::owner_all);
    // Neither moved nor written over, though it was no usable store.
    EXPECT_EQ(readBytes(storeFile()), bytes);
}

// A full disk isn't damage: the sound store must be read and left where it is, and the session
// goes on from its values.
TEST_F(StoredSettingsTest, FullDiskAtStartLeavesTheStoreInPlace) {
    {
        auto store = openStore();
        store->setInt("TotalCoins", 777);
    }
    const std::string bytes = readBytes(storeFile());
    LogCapture log;
    {
        FullDiskVfs disk(0);
        auto store = openStore();
        // Shows that the store did try to write and was turned away, so the checks below test what
        // they claim.
        EXPECT_GT(disk.refusals(), 0);
        EXPECT_EQ(store->getInt("TotalCoins"), 777);
        EXPECT_EQ(store->savingProblem(), "the disk is full");
        EXPECT_TRUE(store->file().empty());
        std::vector<std::string> told;
        // Registered after saving had already failed at the start. The list below shows that the
        // callback is still told, and told once.
        store->onSavingStopped([&](const std::string& why) { told.push_back(why); });
        store->setInt("TotalCoins", 800);
        EXPECT_EQ(store->getInt("TotalCoins"), 800);
        EXPECT_EQ(told, std::vector<std::string>{"the disk is full"});
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("the disk is full")) << log.lines()[0];
    EXPECT_TRUE(filesStartingWith(folder_, "settings.db.corrupt-").empty());
    EXPECT_TRUE(readBytes(storeFile()) == bytes) << "the store's bytes changed";
    // With space again, the next start has everything.
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 777);
}

// A store that cannot be opened for writing at start is tried again every so often, never at every
// set, and once it can be written every change of the session reaches it in one go, over the keys
// the session left alone.
struct Session {
    const char* name;
    // Decides whether the test first fills a store with TotalCoins 777 and kept 5.
    bool storeBefore; // a store from earlier sessions, or a first start
    // The changes made while the store can't be written.
    std::function<void(StoredSettings&)> play;
    std::map<std::string, StoredSettings::Value> expected; // on disk at the end, with "after"
};
// The expected maps follow from laying the session over those two keys: untouched ones stay,
// changed ones take the session's value. deleteAll() in the second row has to reach the disk as
// well, so "kept" is missing there.
const Session kSessions[] = {
    {"sets over a store read at start",
     true,
     [](StoredSettings& s) {
         s.setInt("TotalCoins", 800);
         s.setFloat("best", 2.5f);
     },
     {{"TotalCoins", 800}, {"kept", 5}, {"best", 2.5f}}},
    {"every key deleted, then a set",
     true,
     [](StoredSettings& s) {
         s.setInt("TotalCoins", 900);
         s.deleteAll();
         s.setInt("VehicleIndex", 2);
     },
     {{"VehicleIndex", 2}}},
    {"a purchase in one batch",
     true,
     [](StoredSettings& s) {
         StoredSettings::Batch purchase(s);
         s.setInt("TotalCoins", 277);
         s.setInt("isPlayer1Purchased", 1);
     },
     {{"TotalCoins", 277}, {"kept", 5}, {"isPlayer1Purchased", 1}}},
    {"a first start", false, [](StoredSettings& s) { s.setInt("TotalCoins", 50); }, {{"TotalCoins", 50}}},
};

// Runs the fixture once for each session.
class OutOfReachAtStart : public StoredSettingsTest, public ::testing::WithParamInterface<Session> {};

// Follows the retry clock step by step with made-up times: no try at once, a failed try while the
// disk is full, none right after it, then one that succeeds. Refused writes serve as the count of
// tries.
TEST_P(OutOfReachAtStart, StoreOutOfReachAtStartIsTriedAgainAndTakesTheSession) {
    using Clock = std::chrono::steady_clock;
    const Session& session = GetParam();
    if (session.storeBefore) {
        auto store = openStore();
        store->setInt("TotalCoins", 777);
        store->setInt("kept", 5);
    }
    LogCapture log;
    int resumed = 0;
    std::vector<std::string> stopped;
    {
        FullDiskVfs disk(0);
        auto store = openStore();
        ASSERT_EQ(store->savingProblem(), "the disk is full");
        store->onSavingStopped([&](const std::string& why) { stopped.push_back(why); });
        store->onSavingResumed([&] { ++resumed; });
        const Clock::time_point start = Clock::now();
        // Taken after opening, so that just the tries made from here on are compared with it.
        const int tries = disk.refusals();
        session.play(*store);
        store->poll(start);
        EXPECT_EQ(disk.refusals(), tries) << "tried again at once, not every few seconds";

        // Two intervals on, a try is due whatever time passed since the store was opened. It
        // fails, and neither the reason nor the resumed count may change.
        store->poll(start + 2 * StoredSettings::kRetryEvery); // still full
        EXPECT_GT(disk.refusals(), tries);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(store->savingProblem(), "the disk is full");
        EXPECT_FALSE(store->lastChangeSaved());

        disk.setFree(1 << 20);
        // The same moment as the last try. There is room by now, but the interval counts from that
        // try, so nothing happens until the next poll.
        store->poll(start + 2 * StoredSettings::kRetryEvery); // the last try was just now
        EXPECT_EQ(resumed, 0);
        store->poll(start + 3 * StoredSettings::kRetryEvery);
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(store->savingProblem(), "");
        EXPECT_EQ(store->file(), storeFile());
        std::map<std::string, StoredSettings::Value> seen = session.expected;
        // After resuming, the session's view and the disk must agree, including keys that the
        // session never touched.
        EXPECT_EQ(store->all(), seen) << "the session reads what the disk now holds";
        store->setInt("after", 1);
        EXPECT_TRUE(store->lastChangeSaved());
    }
    EXPECT_EQ(resumed, 1);
    // Told once, though the store was refused at the start and again at the later try.
    EXPECT_EQ(stopped, std::vector<std::string>{"the disk is full"});
    // One line for the stop and one for the return; the failed try in between adds none.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("again"));
    std::map<std::string, StoredSettings::Value> expected = session.expected;
    // The set made after saving came back, which went to the file in the ordinary way.
    expected["after"] = 1;
    EXPECT_EQ(openStore()->all(), expected);
    EXPECT_TRUE(filesStartingWith(folder_, "settings.db.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(Sessions, OutOfReachAtStart, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) {
                             return caseName(info.param.name);
                         });

// A batch is one change: a store that becomes writable in the middle of it is opened only once the
// change is whole.
TEST_F(StoredSettingsTest, StoreOutOfReachAtStartIsNotOpenedInsideABatch) {
    // Far enough ahead to be past the first retry, so the poll inside the batch would open the
    // store if the batch didn't hold it back.
    const auto later = std::chrono::steady_clock::now() + 2 * StoredSettings::kRetryEvery;
    FullDiskVfs disk(0);
    auto store = openStore();
    ASSERT_EQ(store->savingProblem(), "the disk is full");
    disk.setFree(1 << 20);
    {
        StoredSettings::Batch purchase(*store);
        store->setInt("TotalCoins", -100);
        // A retry is due and there is room, yet the store must wait: at this point the coins are
        // taken and the purchase isn't recorded.
        store->poll(later);
        EXPECT_TRUE(store->file().empty()) << "opened with half a purchase to write";
        store->setInt("isPlayer2Purchased", 1);
    }
    store->poll(later);
    EXPECT_EQ(store->file(), storeFile());
    // Read through another connection while the store is open, so the value is on disk and not
    // just in the session.
    EXPECT_EQ(openStoreWhileOpen(*store), -100);
}

// No poll takes place here. The last chance to save is when the store is destroyed, and it has to
// take it.
TEST_F(StoredSettingsTest, StoreOutOfReachAtStartTakesTheSessionAtExitOnceItCan) {
    {
        auto store = openStore();
        store->setInt("TotalCoins", 777);
        store->setInt("kept", 5);
    }
    {
        // Declared before the store, so it outlives it and the store's final write still finds the
        // room that was made.
        auto disk = std::make_unique<FullDiskVfs>(0);
        auto store = openStore();
        ASSERT_EQ(store->savingProblem(), "the disk is full");
        store->setInt("TotalCoins", 780);
        disk->setFree(1 << 20);
    } // the store goes first, its disk after it
    auto store = openStore();
    // The session's value won over the stored 777, while "kept", which the session never set, came
    // through.
    EXPECT_EQ(store->getInt("TotalCoins"), 780);
    EXPECT_EQ(store->getInt("kept"), 5);
}

// What is refused is never tried again: another copy has the folder.
TEST_F(StoredSettingsTest, RefusedStoreIsNotTriedAgain) {
    auto first = openStore();
    first->setInt("TotalCoins", 10);
    {
        auto second = openStore();
        ASSERT_TRUE(second->refused());
        // Gives up the lock, so from now on just the refusal itself keeps the second copy from
        // opening the store.
        first.reset(); // the folder is free now, but this copy read nothing of it
        second->setInt("TotalCoins", 99);
        // Ten intervals on, long past any retry. Writing now would put 99 over coins this copy
        // never read.
        second->poll(std::chrono::steady_clock::now() + 10 * StoredSettings::kRetryEvery);
        EXPECT_TRUE(second->refused());
        EXPECT_TRUE(second->file().empty());
    }
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 10);
}

// Makes 1200 changes with one store left open. At a page of 4 KiB for each, a journal that was
// never folded back would reach about 4.9 MB, far over the 100 KiB allowed.
TEST_F(StoredSettingsTest, JournalStaysSmallOverManyChanges) {
    auto store = openStore();
    for (int32_t i = 1; i <= 600; ++i) {
        store->setInt("TotalCoins", i);
        store->setFloat("best", static_cast<float>(i) * 1.5f);
    }
    std::error_code ec;
    const auto journal = fs::file_size(fs::path(storeFile()) += "-wal", ec);
    // A missing journal file counts as no bytes, so its absence is fine too.
    EXPECT_LE(ec ? 0 : journal, 100u * 1024)
        << "bytes of journal for a store of " << fs::file_size(storeFile());
    EXPECT_EQ(openStoreWhileOpen(*store), 600);
}

// The first write fails because the journal's pages take up the room that is left. The store is
// expected to win that room back and try again, and the player hears nothing of it.
TEST_F(StoredSettingsTest, WriteThatFindsTheDiskFullFreesTheJournalAndRetries) {
    {
        auto store = openStore();
        store->setInt("TotalCoins", 1);
    }
    LogCapture log;
    {
        FullDiskVfs disk(1 << 20);
        auto store = openStore();
        for (int32_t i = 2; i <= 6; ++i)
            store->setInt("TotalCoins", i);
        disk.setFree(0); // the journal's pages are all the space there is now
        store->setInt("TotalCoins", 7);
        // Proves that the full disk was really met; otherwise the empty problem below would say
        // little.
        EXPECT_GT(disk.refusals(), 0);
        EXPECT_EQ(store->savingProblem(), "");
    }
    EXPECT_EQ(log.lines().size(), 0u) << log.lines()[0];
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 7);
}

TEST_F(StoredSettingsTest, ChangesThatFailedToSaveAreSavedOnceTheDiskHasRoom) {
    {
        auto store = openStore();
        store->setInt("TotalCoins", 1);
    }
    LogCapture log;
    {
        FullDiskVfs disk(1 << 20);
        auto store = openStore();
        std::vector<std::string> told;
        store->onSavingStopped([&](const std::string& why) { told.push_back(why); });
        // Less than no room: even the space the store can win back from its journal doesn't bring
        // the balance above zero, so this time the change can't be saved.
        disk.setFree(-(1 << 20)); // nothing the store can free makes room
        store->setInt("TotalCoins", 50);
        store->setFloat("best", 12.5f);
        store->setInt("TotalCoins", 60);
        EXPECT_EQ(store->savingProblem(), "the disk is full");
        // Three sets fail and the callback runs once, for the change from saving to not saving.
        EXPECT_EQ(told, std::vector<std::string>{"the disk is full"});
        disk.setFree(1 << 20);
        // An ordinary set is enough to start saving again, and it brings along what failed before
        // it.
        store->setInt("VehicleIndex", 2);
        EXPECT_EQ(store->savingProblem(), "");
    }
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("the disk is full"));
    EXPECT_TRUE(log.contains("again"));
    auto store = openStore();
    // The last of the two failed values for this key, so the later one wins.
    EXPECT_EQ(store->getInt("TotalCoins"), 60);
    EXPECT_EQ(bits(store->getFloat("best")), bits(12.5f));
    EXPECT_EQ(store->getInt("VehicleIndex"), 2);
}

// The lock makes the second store a refused one, which reads nothing and saves nothing. If both
// wrote, each would overwrite the other's coins with its own view.
TEST_F(StoredSettingsTest, SecondCopyOnOneFolderIsRefused) {
    auto first = openStore();
    first->setInt("TotalCoins", 10);
    LogCapture log;
    {
        auto second = openStore();
        EXPECT_TRUE(second->refused());
        EXPECT_TRUE(second->heldByAnotherCopy());
        EXPECT_TRUE(second->file().empty());
        // The key is in the file, but a refused copy doesn't show it.
        EXPECT_FALSE(second->hasKey("TotalCoins"));
        EXPECT_NE(second->savingProblem().find("another copy"), std::string::npos);
        second->setInt("TotalCoins", 99);
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(folder_.string()));
    first->setInt("TotalCoins", 11);
    EXPECT_FALSE(first->refused());
    // Destroying the first store frees the folder, and the next one opens with the first store's
    // last value.
    first.reset();
    auto next = openStore();
    EXPECT_FALSE(next->refused());
    EXPECT_EQ(next->getInt("TotalCoins"), 11);
}

// The one-copy lock holds whatever is in the lock file's place: what can be opened (even only for
// reading, or a folder) still locks, and what is there but cannot be opened refuses the copy, since
// nothing would keep a second one off the folder. Checked as the player (see playerUid).
struct LockTrouble {
    // Also the test's name, through caseName().
    const char* name;
    // Puts the trouble at the lock file's path, which is free by then.
    void (*make)(const fs::path& lock);
    // Whether the copy has to be refused or may go on with a lock that holds.
    bool refused;
};
// The first three can't be opened at all: one link never resolves, one points below a folder that
// doesn't exist, and one file allows nobody anything. The last two can be opened for reading,
// which is enough to hold a lock.
const LockTrouble kLockTroubles[] = {
    {"a link to itself", [](const fs::path& l) { fs::create_symlink(l.filename(), l); }, true},
    {"a link into a missing folder",
     [](const fs::path& l) { fs::create_symlink("missing/settings.db.lock", l); }, true},
    {"a file of another user the player may not open",
     [](const fs::path& l) {
         writeBytes(l, "");
         fs::permissions(l, fs::perms::none);
     },
     true},
    {"a file the player may only read",
     [](const fs::path& l) {
         writeBytes(l, "");
         fs::permissions(l, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     false},
    {"a folder", [](const fs::path& l) { fs::create_directories(l); }, false},
};

// Runs the fixture once for each kind of lock trouble.
class LockFileTrouble : public StoredSettingsTest, public ::testing::WithParamInterface<LockTrouble> {};

// Leaves a sound store with something odd in the lock file's place, then opens it as the player.
// The store itself must come through untouched in either outcome.
TEST_P(LockFileTrouble, LockFileThatCannotBeOpenedRefusesTheCopy) {
    const LockTrouble& trouble = GetParam();
    {
        auto store = openStore();
        store->setInt("TotalCoins", 40);
    }
    giveToPlayer(folder_);
    giveToPlayer(storeFile());
    // The earlier start left a real lock file here, and the links and the folder can't be made
    // over it.
    fs::remove(folder_ / "settings.db.lock");
    trouble.make(folder_ / "settings.db.lock");
    const fs::path folder = folder_;
    auto seen = asPlayer([&] {
        LogCapture log;
        auto store = StoredSettings::open(folder);
        std::ostringstream out;
        out << "refused=" << store->refused() << "\nanother copy=" << store->heldByAnotherCopy()
            << "\ncoins=" << store->getInt("TotalCoins") << "\nproblem=" << store->savingProblem() << "\n";
        // The first store is still open, so a second one in the same process has to be refused.
        // That shows the lock is really held and not just passed over.
        if (!store->refused()) out << "second refused=" << StoredSettings::open(folder)->refused() << "\n";
        out << "log lines=" << log.lines().size() << "\n";
        for (const auto& line : log.lines())
            out << "log=" << line << "\n";
        return out.str();
    });
    ASSERT_FALSE(seen.contains("failed")) << seen["failed"];
    EXPECT_EQ(seen["refused"], trouble.refused ? "1" : "0") << seen["log"];
    if (trouble.refused) {
        EXPECT_EQ(seen["coins"], "0") << "a refused copy reads nothing";
        // Refused, but not because of another copy, so the player isn't told to look for one that
        // doesn't exist.
        EXPECT_EQ(seen["another copy"], "0");
        EXPECT_NE(seen["problem"].find("settings.db.lock"), std::string::npos) << seen["problem"];
        EXPECT_NE(seen["problem"].find("cannot be opened"), std::string::npos) << seen["problem"];
        EXPECT_EQ(seen["log lines"], "1");
        EXPECT_NE(seen["log"].find("second copy"), std::string::npos) << seen["log"];
    } else {
        EXPECT_EQ(seen["coins"], "40");
        EXPECT_EQ(seen["second refused"], "1") << "the lock held";
    }
    // remove_all because the thing in place may be a folder.
    fs::remove_all(folder_ / "settings.db.lock");
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 40) << "the store is as it was";
}

INSTANTIATE_TEST_SUITE_P(Troubles, LockFileTrouble, ::testing::ValuesIn(kLockTroubles),
                         [](const ::testing::TestParamInfo<LockTrouble>& info) {
                             return caseName(info.param.name);
                         });

// Fills the file system holding `folder` to the last byte; returns the filler's path.
fs::path fillTheDisk(const fs::path& folder) {
    // The filler stays on the disk until the caller removes it, which is how a test makes room
    // again.
    const fs::path filler = folder / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'f');
    // Flushed after each block so that the file system's refusal is met here and ends the loop;
    // buffered data would hide it.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    // The last partial block, byte by byte.
    out.clear();
    // The failed block left the stream in an error state, which had to be cleared before these
    // writes could be tried.
    while (out.put('f') && out.flush()) {
    }
    return filler;
}

// Writes one line of a process's own settings under /proc; the reason when it cannot.
std::string writeProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0) return std::string("cannot open ") + file + ": " + std::strerror(errno);
    // Written with a single call because the kernel takes an id map in one write and not in
    // pieces.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Made before the file is closed, since closing may change errno.
    const std::string why = written ? "" : std::string("cannot write ") + file + ": " + std::strerror(errno);
    ::close(fd);
    return why;
}

// Gives this (single-threaded, forked) process a mount namespace of its own in which it may mount.
// The superuser has the right already; anyone else first enters a user namespace of their own, in
// which they keep their own ids and hold the right to mount over it. The reason when neither works.
std::string ownMountNamespace() {
    // Root needs a mount namespace alone, which keeps the mount from the rest of the system.
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
        return {};
    }
    // Read before entering the user namespace: until a map is written, the process would see the
    // overflow id there in place of its own.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("the kernel gives no user namespace to mount in: ") + std::strerror(errno);
    // Maps one id onto itself: for user 1000 the line is "1000 1000 1", meaning inside id, outside
    // id and count.
    std::string why =
        writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
    // The kernel lets an unprivileged process write its group map only after setgroups has been
    // denied, so the order of these two writes matters.
    if (why.empty()) why = writeProcFile("/proc/self/setgroups", "deny");
    if (why.empty())
        why = writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
    return why;
}

// In a child of its own: a 256 KiB tmpfs mounted over `folder`, in a mount namespace of its own (a
// user namespace's where the test does not run as root). Empty when mounted, else why not.
std::string smallDiskAt(const fs::path& folder) {
    if (std::string why = ownMountNamespace(); !why.empty()) return why;
    // First cuts the tie to the parent namespace. Where mounts are shared, as on many systems, the
    // tmpfs would otherwise show up outside the child as well.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return std::string();
}

// The same promises on a real full disk: a small tmpfs of its own, in a mount namespace of a child,
// so nothing is left mounted whatever happens. Skipped only where the kernel lets nobody mount it.
TEST_F(StoredSettingsTest, OnARealFullDiskNothingIsLostAndSavingComesBack) {
    fs::create_directories(folder_);
    const fs::path folder = folder_;
    // The mount is the preparation, so a kernel that forbids it turns into a skip with the reason
    // and not into a failure.
    auto seen = inChild([&] { return smallDiskAt(folder); },
                        [&] {
                            std::ostringstream out;
                            LogCapture log;
                            {
                                auto store = StoredSettings::open(folder);
                                store->setInt("TotalCoins", 100);
                            }
                            const std::string bytes = readBytes(folder / "settings.db");
                            // Fills the disk after the first store has closed, so the next start
                            // is the one that meets it full.
                            fs::path filler = fillTheDisk(folder);
                            {
                                auto store = StoredSettings::open(folder); // the full disk at start
                                out << "start coins=" << store->getInt("TotalCoins")
                                    << "\nstart problem=" << store->savingProblem()
                                    << "\nuntouched=" << (readBytes(folder / "settings.db") == bytes) << "\n";
                            }
                            out << "moved aside=" << filesStartingWith(folder, "settings.db.corrupt-").size()
                                << "\n";
                            fs::remove(filler);
                            {
                                auto store = StoredSettings::open(folder); // with room again
                                out << "room coins=" << store->getInt("TotalCoins")
                                    << "\nroom problem=" << store->savingProblem() << "\n";
                                // Saves one change while there is room, so that the session is
                                // known to be writing before the disk fills up under it.
                                store->setInt("warm", 1);
                                filler = fillTheDisk(folder); // full in the middle of a session
                                // Forty changes on the full disk. Whether or not some of them can
                                // be saved, the session must read 140 at the end.
                                for (int32_t coins = 101; coins <= 140; ++coins)
                                    store->setInt("TotalCoins", coins);
                                out << "session coins=" << store->getInt("TotalCoins") << "\n";
                                fs::remove(filler);
                                // This set finds room again and has to leave the whole session on
                                // disk, as the start after it checks.
                                store->setInt("VehicleIndex", 3);
                                out << "after problem=" << store->savingProblem() << "\n";
                            }
                            auto store = StoredSettings::open(folder);
                            out << "end coins=" << store->getInt("TotalCoins")
                                << "\nend vehicle=" << store->getInt("VehicleIndex") << "\n";
                            for (const auto& line : log.lines())
                                out << "log=" << line << "\n";
                            return out.str();
                        });
    // Checked before the failure, because a skipped child has none of the fields that follow.
    if (seen.contains("skipped")) GTEST_SKIP() << seen["skipped"];
    ASSERT_FALSE(seen.contains("failed")) << seen["failed"];
    EXPECT_EQ(seen["start coins"], "100");
    EXPECT_EQ(seen["start problem"], "the disk is full") << seen["log"];
    // The start on the full disk changed no byte of the store, and the next line shows that it
    // wasn't taken for damaged.
    EXPECT_EQ(seen["untouched"], "1");
    EXPECT_EQ(seen["moved aside"], "0");
    EXPECT_EQ(seen["room coins"], "100");
    EXPECT_EQ(seen["room problem"], "");
    EXPECT_EQ(seen["session coins"], "140");
    EXPECT_EQ(seen["after problem"], "") << seen["log"];
    EXPECT_EQ(seen["end coins"], "140");
    EXPECT_EQ(seen["end vehicle"], "3");
}

// A real disk that is full at start, then gets room: the session's changes reach it and the player
// is told once that saving is back. Skipped only where the kernel lets nobody mount it.
TEST_F(StoredSettingsTest, OnARealDiskFullAtStartTheSessionIsSavedOnceThereIsRoom) {
    fs::create_directories(folder_);
    const fs::path folder = folder_;
    // As in the test before, but here the disk fills before the session starts, so the session has
    // no open store and depends on poll() to get one.
    auto seen = inChild([&] { return smallDiskAt(folder); },
                        [&] {
                            std::ostringstream out;
                            LogCapture log;
                            {
                                auto store = StoredSettings::open(folder);
                                store->setInt("TotalCoins", 100);
                                store->setInt("Infocount", 3);
                            }
                            const fs::path filler = fillTheDisk(folder);
                            {
                                auto store = StoredSettings::open(folder);
                                int resumed = 0;
                                store->onSavingResumed([&] { ++resumed; });
                                out << "start problem=" << store->savingProblem() << "\n";
                                // Fifty sets with no store on disk to take them; the last value,
                                // 150, is the one that has to arrive.
                                for (int32_t coins = 101; coins <= 150; ++coins)
                                    store->setInt("TotalCoins", coins);
                                store->setFloat("BestDistance", 1234.5f);
                                fs::remove(filler);
                                // One interval ahead of now, so a retry is due without waiting for
                                // it.
                                store->poll(std::chrono::steady_clock::now() + StoredSettings::kRetryEvery);
                                out << "resumed=" << resumed << "\nproblem=" << store->savingProblem()
                                    << "\n";
                                store->setInt("VehicleIndex", 1);
                                out << "saved=" << store->lastChangeSaved() << "\n";
                            }
                            auto store = StoredSettings::open(folder);
                            out << "end coins=" << store->getInt("TotalCoins")
                                << "\nend runs=" << store->getInt("Infocount")
                                << "\nend best=" << store->getFloat("BestDistance")
                                << "\nend vehicle=" << store->getInt("VehicleIndex") << "\n";
                            for (const auto& line : log.lines())
                                out << "log=" << line << "\n";
                            return out.str();
                        });
    if (seen.contains("skipped")) GTEST_SKIP() << seen["skipped"];
    ASSERT_FALSE(seen.contains("failed")) << seen["failed"];
    EXPECT_EQ(seen["start problem"], "the disk is full") << seen["log"];
    EXPECT_EQ(seen["resumed"], "1") << seen["log"];
    EXPECT_EQ(seen["problem"], "");
    EXPECT_EQ(seen["saved"], "1");
    EXPECT_EQ(seen["end coins"], "150");
    // Set before the disk was full and untouched by the session, so it shows that the late save
    // didn't replace the store's other keys.
    EXPECT_EQ(seen["end runs"], "3");
    EXPECT_EQ(seen["end best"], "1234.5");
    EXPECT_EQ(seen["end vehicle"], "1");
}

TEST_F(StoredSettingsTest, WriteLockHeldByAnotherProgramKeepsTheChangeForLater) {
    auto store = openStore();
    store->setInt("TotalCoins", 5);
    // Another program (an inspector, a backup) holds SQLite's own write lock past the store's wait.
    sqlite3* other = nullptr;
    // A connection of its own, as another program would have. BEGIN IMMEDIATE takes SQLite's write
    // lock at once, without writing anything.
    ASSERT_EQ(sqlite3_open(storeFile().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    // Can't be written while the other connection holds the lock. The set still returns, with the
    // value kept for the session and the problem noted.
    store->setInt("TotalCoins", 6);
    EXPECT_NE(store->savingProblem().find("lock"), std::string::npos) << store->savingProblem();
    EXPECT_EQ(store->getInt("TotalCoins"), 6);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone, so this set goes through and takes the held-back 6 with it.
    store->setInt("VehicleIndex", 1);
    EXPECT_TRUE(store->savingProblem().empty());
    EXPECT_EQ(log.lines().size(), 2u);
    store.reset();
    // A locked store isn't a broken one and must not be moved aside.
    EXPECT_TRUE(filesStartingWith(folder_, "settings.db.corrupt-").empty());
    auto reopened = openStore();
    EXPECT_EQ(reopened->getInt("TotalCoins"), 6);
    EXPECT_EQ(reopened->getInt("VehicleIndex"), 1);
}

// Waits for one byte from the child; false if it died or stayed silent.
bool readSignal(int fd) {
    // Waits at most 20 seconds. A child that died closes its end, which also ends the wait, and
    // the read then gets no byte, so both cases return false.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20000) != 1) return false;
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

// Runs `work` in a child that signals after each completed step and then waits to be killed; the
// parent kills it the instant `steps` signals have arrived. Returns false if the child failed first.
template <typename Work> bool killAfter(int steps, Work work) {
    // The pipe carries one byte for each finished step, so the parent knows what had been
    // completed when it killed the child.
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(fds[0]);
        // Called by the work after a step has returned. If the parent is gone the child leaves at
        // once.
        auto signal = [fd = fds[1]] {
            const char byte = 1;
            if (::write(fd, &byte, 1) != 1) ::_exit(3);
        };
        work(signal);
        // Keeps the child alive with its work returned until the kill comes; pause() returns after
        // a handled signal, hence the loop.
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    bool ok = true;
    for (int i = 0; i < steps && ok; ++i)
        ok = readSignal(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    // Both halves are needed: the steps were all signalled, and the child really died by the kill
    // and not by an exit of its own, which might have saved things on the way out.
    return ok && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// SIGKILL can't be caught, so no destructor gets to save anything late. What is found afterwards
// was written by the time the sets returned.
TEST_F(StoredSettingsTest, SetSurvivesKillRightAfterItReturns) {
    const fs::path folder = folder_;
    ASSERT_TRUE(killAfter(1, [&](auto signal) {
        auto store = StoredSettings::open(folder);
        store->setInt("best lap", 4321);
        store->setFloat("volume", 0.1f);
        signal();
    }));
    auto store = openStore();
    EXPECT_EQ(store->getInt("best lap"), 4321);
    EXPECT_EQ(bits(store->getFloat("volume")), bits(0.1f));
}

TEST_F(StoredSettingsTest, KillDuringAStreamOfSetsLosesNoReturnedSet) {
    const fs::path folder = folder_;
    constexpr int kSteps = 30;
    ASSERT_TRUE(killAfter(kSteps, [&](auto signal) {
        auto store = StoredSettings::open(folder);
        store->setInt("wiped", 1);
        store->deleteAll();
        // Never ends by itself; the kill does that, at some point after the thirtieth set.
        for (int32_t i = 1;; ++i) {
            store->setInt("counter", i);
            signal();
        }
    }));
    auto store = openStore();
    // At least 30 and not exactly 30, because the child runs on while the parent reads the signals
    // and may have finished more sets by then.
    EXPECT_GE(store->getInt("counter"), kSteps);
    EXPECT_FALSE(store->hasKey("wiped"));
}

// Nested batches count as one: the end of the inner one writes nothing, and the outer one writes
// the three sets together.
TEST_F(StoredSettingsTest, BatchReachesTheDiskWholeAsItsOutermostScopeEnds) {
    auto store = openStore();
    store->setInt("TotalCoins", 500);
    {
        StoredSettings::Batch purchase(*store);
        store->setInt("TotalCoins", 100);
        {
            StoredSettings::Batch inner(*store);
            store->setInt("isPlayer1Purchased", 1);
        }
        store->setInt("VehicleIndex", 1);
        // Reads see each set at once; the disk sees none of them before the purchase is whole.
        EXPECT_EQ(store->getInt("TotalCoins"), 100);
        // Another reader still sees the 500 from before the batch, even though the inner one has
        // ended.
        EXPECT_EQ(openStoreWhileOpen(*store), 500);
    }
    EXPECT_EQ(openStoreWhileOpen(*store), 100);
    store.reset();
    store = openStore();
    EXPECT_EQ(store->getInt("TotalCoins"), 100);
    EXPECT_EQ(store->getInt("isPlayer1Purchased"), 1);
    EXPECT_EQ(store->getInt("VehicleIndex"), 1);
}

// The kill lands between the start and the end of a second batch. The finished one must be there
// whole, with 700 and 1, and nothing of the 600 and 2 may show.
TEST_F(StoredSettingsTest, KillInsideABatchLeavesNoneOfItAndAfterItAllOfIt) {
    const fs::path folder = folder_;
    ASSERT_TRUE(killAfter(2, [&](auto signal) {
        auto store = StoredSettings::open(folder);
        {
            StoredSettings::Batch paid(*store);
            store->setInt("TotalCoins", 700);
            store->setInt("Nitrous1", 1);
        }
        // Sent after the block has ended, so the paid batch is on disk by then.
        signal();
        StoredSettings::Batch unpaid(*store);
        store->setInt("TotalCoins", 600);
        store->setInt("Nitrous1", 2);
        // Sent while the unpaid batch is still open. The endless wait below keeps it open, since
        // leaving the scope would write it.
        signal();
        for (;;)
            ::pause();
    }));
    auto store = openStore();
    EXPECT_EQ(store->getInt("TotalCoins"), 700);
    EXPECT_EQ(store->getInt("Nitrous1"), 1);
}

// Restores environment variables when it goes out of scope, also after a failed assertion. They
// belong to the whole process, so a changed HOME would otherwise reach later tests.
class EnvironmentGuard {
  public:
    explicit EnvironmentGuard(std::vector<const char*> names) {
        for (const char* name : names) {
            const char* v = std::getenv(name);
            // Copied, because the pointer from getenv may not outlive a later change. A variable
            // that isn't set is kept apart from one set to nothing, so it can be removed again.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }
    // No value means that the variable is removed; a value replaces whatever is there.
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultDataFolder, FollowsTheEnvironment) {
    EnvironmentGuard guard({"XDG_DATA_HOME", "HOME"});
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME comes first, then .local/share below HOME, then a folder below the
    // current one. A relative XDG path is passed over, and an empty variable counts as one that
    // isn't set.
    const Case cases[] = {
        {"/data/xdg", "/home/player", "/data/xdg/road-rot"},
        {"relative/xdg", "/home/player", "/home/player/.local/share/road-rot"},
        {"", "/home/player", "/home/player/.local/share/road-rot"},
        {std::nullopt, "/home/player", "/home/player/.local/share/road-rot"},
        {"/data/xdg", std::nullopt, "/data/xdg/road-rot"},
        {std::nullopt, std::nullopt, fs::current_path() / "road-rot-data"},
        {"", "", fs::current_path() / "road-rot-data"},
    };
    for (const Case& c : cases) {
        EnvironmentGuard::set("XDG_DATA_HOME", c.xdg);
        EnvironmentGuard::set("HOME", c.home);
        EXPECT_EQ(defaultDataFolder(), c.expected)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

// With no store set, current() gives one shared store in memory, the same object on each call, so
// code that runs before a store is opened can still read back what it set.
TEST(CurrentStore, IsInMemoryUntilOneIsSet) {
    StoredSettings::setCurrent(nullptr);
    StoredSettings& fallback = StoredSettings::current();
    EXPECT_TRUE(fallback.file().empty());
    EXPECT_EQ(&StoredSettings::current(), &fallback);
    fallback.setInt("seen", 1);
    EXPECT_EQ(StoredSettings::current().getInt("seen"), 1);

    auto mine = StoredSettings::inMemory();
    // Passed as a plain pointer and still owned by this test, so it has to be unset before the
    // store goes out of scope.
    StoredSettings::setCurrent(mine.get());
    EXPECT_EQ(&StoredSettings::current(), mine.get());
    EXPECT_FALSE(StoredSettings::current().hasKey("seen"));

    StoredSettings::setCurrent(nullptr);
    // The fallback is the same object as before, not a new one.
    EXPECT_EQ(&StoredSettings::current(), &fallback);
    // It outlives this test, so what was put into it is cleared for whatever runs later in the
    // process.
    fallback.deleteAll();
}

} // namespace
} // namespace rr
