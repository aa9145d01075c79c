// The game killed (SIGKILL) at random instants, many times over on one data folder: while it
// starts, while it drives, while the scorecard banks the run. After every kill the store must pass
// SQLite's own check, open where it is (nothing moved aside, nothing refused), and no stored total
// may ever go down; and the next start must succeed.
//
// And the game killed at each disk sync of a change that sets several keys: a vehicle or a gun
// bought (its flag and its charge), a nitrous upgrade (the charge, the count, the next price), a run
// banked (its cash and the best distance). Each change is played once whole under strace to list
// its syncs, then once for every one of them, killed as it enters that sync. After every kill the
// coins paid must match the items held: a kill between two commits of one change would lose the
// player's coins or give an item away.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "menus/ShowroomStock.h"
#include "menus/StoreMenu.h"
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

// A child's time, whole or killed: the game runs a short script in well under a second here.
constexpr double kRunSeconds = 60;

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

// Why the store in `data` is not whole, or "" when it is: it passes SQLite's check, nothing was moved
// aside, and it opens for saving where it is.
std::string storeProblem(const fs::path& data) {
    const fs::path file = data / "settings.db";
    if (fs::exists(file))
        if (std::string check = integrityCheck(file); check != "ok") return "integrity check: " + check;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0)
            return "moved aside: " + e.path().filename().string();
    auto store = rr::StoredSettings::open(data);
    return store->savingProblem();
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
        return gameArguments({"--headless", "--data-dir", data.string(), "--scene", "GamePlay", "--seed",
                              std::to_string(seed), "--input", script});
    };

    // One whole life first: how long it takes here, and that it banks something to lose.
    const auto started = Clock::now();
    ProcessResult whole = runProgramFor(kRunSeconds, ROADROT_GAME_BINARY, args(0));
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

        ASSERT_EQ(storeProblem(data), "") << "after kill " << i;
        auto store = rr::StoredSettings::open(data);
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
    ProcessResult after = runProgramFor(kRunSeconds, ROADROT_GAME_BINARY, args(kMostKills + 1));
    EXPECT_EQ(after.status, 0) << after.output;
    auto store = rr::StoredSettings::open(data);
    EXPECT_GT(store->getInt("TotalCoins"), last.coins);
}

// What a store holds of the player's purchases, and what they cost.
struct Held {
    int32_t coins = 0;
    std::array<int32_t, ShowroomStock::kItems> items{}; // isPlayerNPurchased, 1 to 5
    std::array<int32_t, 3> nitrous{}, nitrousCost{};    // NitrousN, NitrousNCost
    float best = 0;

    static Held in(const fs::path& data) {
        auto store = rr::StoredSettings::open(data);
        Held h;
        h.coins = store->getInt("TotalCoins");
        for (int n = 1; n < ShowroomStock::kItems; ++n)
            h.items[n] = store->getInt("isPlayer" + std::to_string(n) + "Purchased");
        for (int v = 0; v < 3; ++v) {
            h.nitrous[v] = store->getInt("Nitrous" + std::to_string(v + 1));
            h.nitrousCost[v] =
                store->getInt("Nitrous" + std::to_string(v + 1) + "Cost", StoreMenu::kPriceStep);
        }
        h.best = store->getFloat("BestDistance");
        return h;
    }
    // The showrooms' price of each item held, and 100, 200, 300, 400 for the 1st to 4th upgrade.
    int32_t paid() const {
        int32_t sum = 0;
        for (int n = 1; n < ShowroomStock::kItems; ++n)
            sum += items[n] == 1 ? ShowroomStock::price(n) : 0;
        for (int32_t count : nitrous)
            sum += StoreMenu::kPriceStep * count * (count + 1) / 2;
        return sum;
    }
    std::string describe() const {
        std::ostringstream out;
        out << coins << " coins, items";
        for (int n = 1; n < ShowroomStock::kItems; ++n)
            if (items[n]) out << " " << n;
        out << ", nitrous " << nitrous[0] << "/" << nitrous[1] << "/" << nitrous[2] << " at "
            << nitrousCost[0] << "/" << nitrousCost[1] << "/" << nitrousCost[2] << ", best " << best;
        return out.str();
    }
};

// One sync of a whole run, named as strace's injection counts them: per call and per thread.
struct Sync {
    std::string call; // fdatasync or fsync
    int number = 0;   // 1 for its thread's first call of that name
    std::string file; // what it syncs, for the log
};

// The syncs of a run traced with `-y -o log`: "PID fdatasync(5</d/settings.db-wal>) = 0", or a call
// cut in two by another thread's line ("... <unfinished ...>" then "<... fdatasync resumed>").
std::vector<Sync> syncsIn(const fs::path& log) {
    static const std::regex line(R"(^(\d+ +)?(fdatasync|fsync)\(\d+(<([^>]*)>)?)");
    std::map<std::pair<std::string, std::string>, int> counts; // by thread and call
    std::vector<Sync> syncs;
    std::ifstream in(log);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        const std::string call = m[2];
        syncs.push_back({call, ++counts[{m[1], call}], fs::path(m[4].str()).filename().string()});
    }
    return syncs;
}

// The files a run synced, in order, a run of the same file written once with its count.
std::string inOrder(const std::vector<Sync>& syncs) {
    std::string text;
    for (size_t i = 0, same = 1; i < syncs.size(); i += same) {
        for (same = 1; i + same < syncs.size() && syncs[i + same].file == syncs[i].file;)
            ++same;
        text += (text.empty() ? "" : ", ") + syncs[i].file + (same > 1 ? " x" + std::to_string(same) : "");
    }
    return text;
}

// A menu script: each button pressed (Escape: the back key) a tenth of a second after the one before
// (or as soon after as it is shown), then the end.
std::string presses(const std::string& names) {
    std::istringstream in(names);
    std::string text, name;
    double t = 0.2;
    for (; in >> name; t += 0.1)
        text += name == "Escape"
                    ? std::to_string(t) + " key-down Escape\n" + std::to_string(t + 0.05) + " key-up Escape\n"
                    : std::to_string(t) + " button " + name + "\n";
    return text + std::to_string(t + 0.5) + " quit\n";
}

struct Change {
    const char* name;
    const char* scene;
    std::string script;
    Held bought; // the items and upgrades the whole run leaves (coins and best follow from them)
    bool banks;  // a run whose cash is banked
};

TEST(CrashTest, AKillAtEverySyncOfAPurchaseOrABankedRunLeavesTheCoinsMatchingWhatIsHeld) {
    ProcessResult probe = runProgramFor(kRunSeconds, "strace", {"-f", "-qq", "-o", "/dev/null", "true"});
    if (probe.status == 127) GTEST_SKIP() << "no strace on PATH (tools/install-deps installs it)";
    if (probe.status != 0)
        GTEST_SKIP() << "strace cannot trace here (ptrace not permitted?): " << probe.output;

    Held vehicle, gun, upgrades, sitting, none;
    for (Held* h : {&vehicle, &gun, &upgrades, &sitting, &none})
        h->nitrousCost = {100, 100, 100};
    vehicle.items[1] = 1; // vehicle 1, 1000
    gun.items[2] = 1;     // gun 2, 3000
    upgrades.nitrous = {2, 1, 0};
    upgrades.nitrousCost = {300, 200, 100};
    // Enough commits in one sitting that the store folds its log into the file (a checkpoint, synced)
    // between two of them.
    sitting.items = vehicle.items;
    sitting.items[2] = 1;
    sitting.nitrous = {4, 4, 4};
    sitting.nitrousCost = {500, 500, 500};
    const std::string allUpgrades = " Nitrous1 Nitrous1 Nitrous1 Nitrous1 Nitrous2 Nitrous2 Nitrous2 Nitrous2"
                                    " Nitrous3 Nitrous3 Nitrous3 Nitrous3";
    const Change changes[] = {
        {"vehicle purchase", "Mainmenu", presses("Play vehicle Next Buy YES"), vehicle, false},
        {"gun purchase", "Mainmenu", presses("Play Gun Next Next Buy YES"), gun, false},
        {"nitrous upgrade", "Mainmenu", presses("Store Nitrous1 Nitrous1 Nitrous2"), upgrades, false},
        {"banked run", "GamePlay", shootingScript(), none, true},
        {"a sitting of purchases", "Mainmenu",
         presses("Store" + allUpgrades + " Escape Play vehicle Next Buy YES Select Gun Next Next Buy YES"),
         sitting, false},
    };

    // A sanitized game looks for leaks at exit by stopping its threads with ptrace, which a traced
    // program cannot do; the other tests look for its leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        "ASAN_OPTIONS=" + (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";

    constexpr int32_t kStartingCoins = 10000;
    TempFolder temp("rr-crash-syncs");
    const fs::path data = temp.path() / "data";
    auto seed = [&] {
        fs::remove_all(data);
        fs::create_directories(data);
        rr::StoredSettings::open(data)->setInt("TotalCoins", kStartingCoins);
    };
    const fs::path log = temp.path() / "syncs.log";
    std::ostringstream summary;
    int allKills = 0, allTorn = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const std::string script = temp.file("script.txt", c.script);
        const std::vector<std::string> game = {ROADROT_GAME_BINARY,
                                               kLocalNetworkOnly,
                                               "--headless",
                                               "--data-dir",
                                               data.string(),
                                               "--scene",
                                               c.scene,
                                               "--seed",
                                               "1",
                                               "--input",
                                               script};
        auto traced = [&](std::vector<std::string> options) {
            // Not --seccomp-bpf: with it, strace 6.1 counted the calls but injected nothing.
            options.insert(options.begin(), {"-f", "-qq", "-e", "trace=fsync,fdatasync", "-E", noLeakCheck});
            options.insert(options.end(), game.begin(), game.end());
            return runProgramFor(kRunSeconds, "strace", options);
        };

        // Whole, to list its syncs; and every part of the change is on the disk after it.
        seed();
        ProcessResult whole = traced({"-y", "-o", log.string()});
        ASSERT_EQ(whole.status, 0) << whole.output;
        const std::vector<Sync> syncs = syncsIn(log);
        ASSERT_FALSE(syncs.empty()) << "no sync seen; is the store still in WAL mode with synchronous=FULL?";
        const Held after = Held::in(data);
        EXPECT_EQ(after.items, c.bought.items) << after.describe();
        EXPECT_EQ(after.nitrous, c.bought.nitrous) << after.describe();
        EXPECT_EQ(after.nitrousCost, c.bought.nitrousCost) << after.describe();
        const int32_t cash = after.coins - kStartingCoins + after.paid();
        if (c.banks) {
            ASSERT_GT(cash, 0) << "the run banked no cash, so a kill could not lose any";
            ASSERT_GT(after.best, 0);
        } else {
            EXPECT_EQ(cash, 0) << "coins paid do not match the items held: " << after.describe();
            EXPECT_EQ(after.best, 0);
        }

        // Then killed at each of those syncs in turn, on a fresh store each time.
        int torn = 0, lost = 0, gained = 0, before = 0, done = 0;
        for (const Sync& s : syncs) {
            const std::string at = s.call + " " + std::to_string(s.number) + " (" + s.file + ")";
            seed();
            ProcessResult cut =
                traced({"-o", "/dev/null", "-e",
                        "inject=" + s.call + ":signal=SIGKILL:when=" + std::to_string(s.number)});
            ASSERT_FALSE(cut.timedOut) << at;
            ASSERT_EQ(cut.status, -SIGKILL) << at << ": the run made fewer syncs than the whole one\n"
                                            << cut.output;
            ASSERT_EQ(storeProblem(data), "") << "killed at " << at;
            const Held h = Held::in(data);
            // A run counts as banked once its best distance is on the disk.
            const int32_t expected = kStartingCoins + (h.best > 0 ? cash : 0) - h.paid();
            bool matches = h.coins == expected;
            for (int v = 0; v < 3; ++v)
                matches = matches && h.nitrousCost[v] == StoreMenu::kPriceStep * (h.nitrous[v] + 1);
            EXPECT_TRUE(matches) << "killed at " << at << ": " << h.describe() << "; " << expected
                                 << " coins would match what is held";
            if (!matches) ++torn;
            if (h.paid() == 0 && h.best == 0) ++before;
            if (h.paid() == after.paid() && h.best == after.best) ++done;
            if (h.coins < expected) lost += expected - h.coins;
            if (h.coins > expected) gained += h.coins - expected;
        }
        EXPECT_GT(before, 0) << "no kill came before the change";
        EXPECT_GT(done, 0) << "no kill came after the change";
        allKills += static_cast<int>(syncs.size());
        allTorn += torn;
        summary << "  " << c.name << ": " << syncs.size() << " syncs (" << inOrder(syncs) << "), " << torn
                << " kills left the coins not matching what is held (" << lost << " coins lost, " << gained
                << " gained)\n";
    }
    std::cout << "kills at every sync: " << allKills << ", " << allTorn << " torn\n" << summary.str();
}

} // namespace
