// The game killed (SIGKILL) at random instants, many times over on one data folder: while it
// starts, while it drives, while the scorecard banks the run. After every kill the store must pass
// SQLite's own check, open where it is (nothing moved aside, nothing refused), and no stored total
// may ever go down; and the next start must succeed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "platform/storage/stored_settings.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A run that shoots (the zombies it hits are the run's cash), never steers, so the first car ends
// it, then sits on the scorecard while it banks the cash and the best distance.
std::string shootingScript() {
    std::string text;
    for (int quarter = 0; quarter < 160; ++quarter) {
        const double t = quarter * 0.25;
        for (const char* key : {"1", "2", "3", "4"})
            text += std::to_string(t) + " key-down " + key + "\n" + std::to_string(t + 0.05) + " key-up " +
                    key + "\n";
    }
    return text + "40 quit\n";
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

struct Totals {
    int32_t coins = 0, runs = 0;
    float best = 0;
};

TEST(CrashTest, KillsAtRandomInstantsLoseNothingAndNeverBlockTheNextStart) {
    TempFolder temp("rr-crash");
    const fs::path data = temp.path() / "data";
    const std::string script = temp.file("shoot.txt", shootingScript());
    auto args = [&](int seed) {
        return std::vector<std::string>{"--headless", "--data-dir", data.string(),        "--scene",
                                        "GamePlay",   "--seed",     std::to_string(seed), "--input",
                                        script};
    };

    // One whole life first: how long it takes here, and that it banks something to lose.
    const auto started = Clock::now();
    ProcessResult whole = runGame(args(0));
    const double life = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_EQ(whole.status, 0) << whole.output;
    Totals last;
    {
        auto store = rr::StoredSettings::open(data);
        last = {store->getInt("TotalCoins"), store->getInt("Infocount"), store->getFloat("BestDistance")};
    }
    ASSERT_GT(last.coins, 0) << "the run banked no cash, so a kill could not lose any";

    // Bounded in time (a slow or sanitized build gets fewer kills), never in luck: the seed is fixed.
    constexpr int kMostKills = 300;
    constexpr double kBudgetSeconds = 60;
    const unsigned seed = 20261224;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> instant(0, life * 1.1);
    int killed = 0, finished = 0;
    const auto chainStart = Clock::now();
    for (int i = 1; i <= kMostKills; ++i) {
        if (std::chrono::duration<double>(Clock::now() - chainStart).count() > kBudgetSeconds) break;
        const pid_t pid = startGame(args(i));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(instant(random)));
        ::kill(pid, SIGKILL);
        const int status = waitGame(pid);
        ASSERT_TRUE(status == -SIGKILL || status == 0) << "kill " << i << ": status " << status;
        (status == 0 ? finished : killed)++;

        const fs::path file = data / "settings.db";
        if (fs::exists(file)) {
            ASSERT_EQ(integrityCheck(file), "ok") << "after kill " << i;
        }
        for (const auto& e : fs::directory_iterator(data))
            ASSERT_EQ(e.path().filename().string().rfind("settings.db.corrupt-", 0), std::string::npos)
                << "after kill " << i << ": " << e.path();
        auto store = rr::StoredSettings::open(data);
        ASSERT_EQ(store->savingProblem(), "") << "after kill " << i;
        const Totals now{store->getInt("TotalCoins"), store->getInt("Infocount"),
                         store->getFloat("BestDistance")};
        ASSERT_GE(now.coins, last.coins) << "after kill " << i;
        ASSERT_GE(now.runs, last.runs) << "after kill " << i;
        ASSERT_GE(now.best, last.best) << "after kill " << i;
        last = now;
    }
    std::cout << "kills survived: " << killed << " (and " << finished << " lives that ended first), seed "
              << seed << ", " << last.runs << " runs started, " << last.coins << " coins banked\n";
    EXPECT_GE(killed, 10) << "too few kills to mean anything";

    // And the start after the last kill plays a whole life.
    ProcessResult after = runGame(args(kMostKills + 1));
    EXPECT_EQ(after.status, 0) << after.output;
    auto store = rr::StoredSettings::open(data);
    EXPECT_GT(store->getInt("TotalCoins"), last.coins);
}

} // namespace
