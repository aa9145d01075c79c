// The game as a program: headless runs, dumps, input scripts, and a store that survives a kill.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ads/house_ads.h"
#include "platform/storage/stored_settings.h"
#include "support/process.h"
#include "support/returning_player.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Watches a store from outside until a game has committed its start-of-run count; false after 10 s.
bool waitForTheRunCount(const fs::path& db) {
    // The 2000 sleeps of 5 ms add up to the 10 s by themselves; the time the queries take comes on
    // top.
    for (int i = 0; i < 2000; ++i) {
        bool seen = false;
        sqlite3* h = nullptr;
        // The file check comes first because the game may not have made its store yet. The
        // read-only flag keeps this watcher from creating or changing the store it looks at.
        if (fs::exists(db) && sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            // Until the game has created the table, preparing the query fails. That counts as "not
            // yet", so the loop simply tries again.
            if (sqlite3_prepare_v2(h, "SELECT count(*) FROM settings WHERE key = 'Infocount'", -1, &st,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                seen = sqlite3_column_int(st, 0) == 1;
            // The statement has to go before the connection, since sqlite3_close refuses to close
            // one that still has open statements. After a failed prepare st is null, which
            // finalize accepts.
            sqlite3_finalize(st);
        }
        // This stands outside the if because SQLite can hand back a handle even when opening
        // fails, and that handle must be closed too. Closing null does nothing.
        sqlite3_close(h);
        if (seen) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// GoogleTest builds a new fixture for every test, so each test has its own folder and no stored
// setting passes from one to the next. Runs within one test share the data folder.
class HeadlessGame : public ::testing::Test {
  protected:
    // Gives the path to put on the command line. With text it also supplies a script's content;
    // without text it only names an output file, and the malformed-script test relies on such a
    // call leaving no file behind.
    std::string file(const std::string& name, const std::string& text = {}) { return temp.file(name, text); }
    // Parsing throws when the dump is missing or broken, so tests assert the exit status first and
    // show the game's own output on failure.
    json dump(const std::string& name) {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
    // These arguments set no end for the run. Each test adds a length or a script, or kills the
    // process itself.
    std::vector<std::string> base() { return {"--headless", "--data-dir", (dir / "data").string()}; }
    // Finds the first entity of that name and returns a pointer into d, valid only while that dump
    // lives unchanged. Null means there is no such entity.
    static const json* entity(const json& d, const std::string& name) {
        for (const auto& e : d["entities"])
            if (e["name"] == name) return &e;
        return nullptr;
    }
    // Takes one entity, not the whole dump, so it is chained after entity(). Its null result is
    // not caught where a test dereferences the chain directly.
    static const json* component(const json& e, const std::string& type) {
        for (const auto& c : e["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }
    // Must be declared before dir: members are initialised in declaration order, and dir is bound
    // to what temp.path() returns.
    TempFolder temp{"rr-e2e"};
    const fs::path& dir = temp.path();
};

TEST_F(HeadlessGame, AMinuteHeldAtTheLeftLimitDrivesOnAndSpawnsCarsByDistance) {
    auto args = base();
    // The steady left tilt keeps the vehicle beside the centre line on which the cars come, so the
    // run lasts the full minute.
    args.insert(args.end(), {"--scene", "GamePlay", "--seed", "7", "--seconds", "60", "--dump",
                             file("out.json"), "--input", file("tilt.txt", "0 tilt -0.8\n")});
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;
    json d = dump("out.json");
    EXPECT_EQ(d["scene"], "GamePlay");
    // No frame time is given, so the default of 60 frames per second applies: 60 s make 3600
    // frames.
    EXPECT_EQ(d["frame"], 3600);
    const json* vehicle = entity(d, "Vehicle0");
    ASSERT_NE(vehicle, nullptr);
    const json& car = (*component(*vehicle, "playerCarControl"))["fields"];
    EXPECT_EQ(car["presentstate"], "move");
    EXPECT_NEAR((*vehicle)["position"][0].get<float>(), car["limits"][0].get<float>(), 0.11);
    EXPECT_NEAR((*vehicle)["position"][1].get<float>(), -0.443, 1e-4);
    float z = (*vehicle)["position"][2];
    // Driving starts 2.5 s into the minute, and the bound takes the slowest speed throughout: 57.5
    // × 6 = 345 units.
    EXPECT_GT(z, 57.5 * 6.0) << "57.5 s at 6 to 7.5 units per second";
    EXPECT_LT((*vehicle)["euler"][1].get<float>(), -1) << "yawed into the turn";

    const json& gc = (*component(*entity(d, "GameController"), "GameController"))["fields"];
    EXPECT_EQ(gc["isGameStarted"], true);
    EXPECT_EQ(gc["isgameOver"], false);
    // The controller's record of where the vehicle was when the last car spawned. It ties the
    // newest car's position to the spawn rule without knowing the exact speed.
    float last = gc["LastPosition"];
    std::vector<float> carZ;
    for (const auto& e : d["entities"])
        if (e["tag"] == "EnemyCars") {
            EXPECT_NEAR(e["position"][0].get<float>(), 0, 0.05) << "cars come on the centre line";
            carZ.push_back(e["position"][2]);
        }
    ASSERT_GE(carZ.size(), 2u) << "the last 15 s of cars are still on the road";
    // Sorted by distance, because the order of entities in the dump is not taken to be their order
    // on the road. Then back() is the farthest and so the newest car, and neighbours can be
    // compared for their gap.
    std::sort(carZ.begin(), carZ.end());
    EXPECT_NEAR(carZ.back(), last + 50, 0.5) << "the newest car is 50 ahead of where the vehicle was";
    for (size_t i = 1; i < carZ.size(); ++i)
        EXPECT_GT(carZ[i] - carZ[i - 1], 35) << "more than 35 units apart";
    EXPECT_EQ(d["statics"]["playerCarControl.isDoubleSpeed"], 1.0);
    EXPECT_EQ(d["statics"]["GameController.Static"], "/GameController");
    // The data folder was new, so one run leaves a count of exactly 1.
    EXPECT_EQ(d["settings"]["Infocount"], 1);
}

// The keys steer from a script as they do from the keyboard, headless as in the window.
TEST_F(HeadlessGame, KeysInAScriptSteerToTheLaneLimits) {
    // The limit is an index into the car's limits array: 0 is the left one, 1 the right one.
    struct Case {
        const char* script;
        int limit;
    };
    // The cases cover arrow keys, and letters in lower and upper case. The third goes right for a
    // second, lets go and then steers left, so it passes only if the release is heard and the
    // vehicle can cross the road in the 3 s that remain.
    for (Case c : {Case{"0 key-down Left\n", 0}, Case{"0 key-down d\n", 1},
                   Case{"0 key-down Right\n1 key-up Right\n1 key-down A\n", 0}}) {
        auto args = base();
        args.insert(args.end(), {"--scene", "GamePlay", "--seed", "7", "--seconds", "4", "--dump",
                                 file("keys.json"), "--input", file("keys.txt", c.script)});
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << r.output;
        json d = dump("keys.json");
        const json* vehicle = entity(d, "Vehicle0");
        ASSERT_NE(vehicle, nullptr);
        const json& car = (*component(*vehicle, "playerCarControl"))["fields"];
        EXPECT_NEAR((*vehicle)["position"][0].get<float>(), car["limits"][c.limit].get<float>(), 0.11)
            << c.script;
    }
}

// Static arrays are dumped entry by entry (and so are part of every comparison of dumps).
TEST_F(HeadlessGame, TheDumpHoldsStaticArraysAsArrays) {
    auto args = base();
    args.insert(args.end(), {"--scene", "GamePlay", "--seconds", "1", "--dump", file("statics.json")});
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;
    json d = dump("statics.json");
    for (const char* side : {"Left", "Right"}) {
        // The dump is not const here, so a missing static comes back as null instead of breaking
        // the lookup. The array check then fails with "null" in its message.
        const json& free = d["statics"][std::string("Zombiestarget") + side + ".Avalabletargets"];
        ASSERT_TRUE(free.is_array()) << side << ": " << free.dump();
        // One second in, both hold points of each side must still be listed. The loop below checks
        // that each name belongs to its own side, so swapped arrays would fail.
        ASSERT_EQ(free.size(), 2u) << side;
        for (const auto& point : free)
            EXPECT_NE(point.get<std::string>().find(std::string("Hold") + side), std::string::npos) << point;
    }
}

TEST_F(HeadlessGame, ADriverWhoDoesNotSteerMeetsTheFirstCarAndTheRunEnds) {
    auto args = base();
    // There is no input script, so the vehicle stays in the path of the cars on the centre line.
    // The scene name is in lower case on purpose of the check: the run must start with it as it
    // does with GamePlay.
    args.insert(args.end(),
                {"--scene", "gameplay", "--seed", "7", "--seconds", "30", "--dump", file("out.json")});
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;
    json d = dump("out.json");
    const json& car = (*component(*entity(d, "Vehicle0"), "playerCarControl"))["fields"];
    EXPECT_EQ(car["presentstate"], "none");
    EXPECT_EQ((*component(*entity(d, "GameController"), "GameController"))["fields"]["isgameOver"], true);
    EXPECT_NE(entity(d, "Explosion"), nullptr);
    EXPECT_EQ(d["statics"]["PlayerCamera.currentCamState"], "gameEnd");
}

TEST_F(HeadlessGame, TheGameEndInterstitialShowsOverTheScorecardAndAScriptClosesItAndPlaysAgain) {
    startedBefore(dir / "data"); // a newcomer's first runs show no interstitial
    auto args = base();
    // Both script lines carry the time 1 s, but a button line waits until its button is active.
    // CloseAd therefore waits for the crash and the ad, and PlayAgain is pressed only after it, so
    // the script need not know when the crash comes.
    args.insert(args.end(),
                {"--scene", "GamePlay", "--seed", "7", "--seconds", "30", "--dump", file("out.json"),
                 "--input", file("again.txt", "1 button CloseAd\n1 button PlayAgain\n")});
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;
    size_t shown = r.output.find("Ad shown: interstitial interstitial-main");
    size_t closed = r.output.find("Ad closed: interstitial interstitial-main");
    ASSERT_NE(shown, std::string::npos) << r.output;
    ASSERT_NE(closed, std::string::npos) << r.output;
    EXPECT_LT(shown, closed);
    json d = dump("out.json");
    EXPECT_EQ(d["scene"], "GamePlay") << "played again";
    // Without a replay the level's clock would be near 30 s at the end. Less than 17 s means that
    // the level was started again after the 13 s mark.
    EXPECT_LT(d["levelTime"].get<double>(), 30 - 13) << "a new run, started after the ad";
    EXPECT_EQ(d["ads"]["covering"], false);
    EXPECT_EQ(d["ads"]["interstitial"]["interstitial-main"], "paced")
        << "reloaded, and held back for the pacing's minutes";
    // The pacing that holds back the interstitial must not reach the rewarded ad.
    EXPECT_EQ(d["ads"]["rewarded"]["rewarded-coins"], "ready");
}

TEST_F(HeadlessGame, ThreeBoostPressesLeaveALaterBoostCutShortByTheSecondPressesEndCall) {
    // The HUD shows at 2.5 s; presses at 3, 6 and 9 s. The 6 s press leaves an end call due at 11 s.
    std::string script = file("boost.txt", "0 tilt -1\n3 button N20\n6 button N20\n9 button N20\n");
    // The count of boosts still left goes with each moment, so a press that was lost shows up even
    // when the boost state happens to be right.
    struct At {
        const char* seconds;
        bool boosting;
        int left;
    };
    // Each press takes one of three boosts and leaves an end call 5 s later. The calls of the
    // presses at 3 and 6 s fall at 8 and 11 s. At 8.1 s the first has ended the boost renewed at 6
    // s; the press at 9 s starts another, which is over at 11.1 s instead of lasting to 14 s. The
    // moments lie 0.1 s on either side of each end call.
    for (At at : {At{"7.9", true, 1}, At{"8.1", false, 1}, At{"10.9", true, 0}, At{"11.1", false, 0}}) {
        // The state is dumped only at the end of a run, so each moment is a run of its own from
        // the start. The fixed seed and script make the four runs agree up to their ends.
        auto args = base();
        args.insert(args.end(), {"--scene", "GamePlay", "--seed", "7", "--seconds", at.seconds, "--input",
                                 script, "--dump", file("boost.json")});
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << r.output;
        json d = dump("boost.json");
        const json& hud = (*component(*entity(d, "HudController"), "Zub_IngameUiControl"))["fields"];
        EXPECT_EQ(hud["isN2o"], at.boosting) << "at " << at.seconds << " s";
        EXPECT_EQ(hud["inGameNitrousCount"], at.left) << "at " << at.seconds << " s";
        EXPECT_EQ(d["statics"]["playerCarControl.isDoubleSpeed"], at.boosting ? 1.5 : 1.0);
    }
}

TEST_F(HeadlessGame, AMalformedInputScriptLineIsNamedAndNothingRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"0 tilt -0.8\n1 key-down Nokey\n", "line 2: unknown key \"Nokey\""},
                   Case{"# fine\nsoon quit\n", "line 2: expected seconds >= 0 first"},
                   Case{"0 jump\n", "line 1: unknown event \"jump\""},
                   Case{"0 pointer-down 10\n", "line 1: expected two numbers"}}) {
        auto args = base();
        args.insert(args.end(),
                    {"--seconds", "1", "--dump", file("never.json"), "--input", file("bad.txt", c.script)});
        ProcessResult r = runGame(args);
        // Status 2 stands for a command line or script that cannot be used. A scene that does not
        // load, or a data folder already in use, ends with 1 instead.
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "never.json"));
    }
}

TEST_F(HeadlessGame, BadCommandLinesExitWithStatusTwo) {
    // In order: a count that is no number, an unknown option, an option without its value, a frame
    // time of zero, and a screenshot without the file that follows the colon in "1:file".
    for (std::vector<std::string> bad : {std::vector<std::string>{"--frames", "many"},
                                         {"--bogus"},
                                         {"--seed"},
                                         {"--frame-time", "0"},
                                         {"--screenshot", "3"}}) {
        // The bad arguments go in alone, without base(), so they name no data folder. The refusal
        // has to come while the command line is being read.
        ProcessResult r = runGame(bad);
        EXPECT_EQ(r.status, 2) << bad[0];
        EXPECT_NE(r.output.find("road-rot: "), std::string::npos);
    }
}

// Each is found before anything runs, with the reason, and no file is left behind.
TEST_F(HeadlessGame, CommandLinesThatCannotWorkAreRefusedAtStartWithTheReason) {
    const std::string folder = dir.string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The time 1e-300 is above zero and would pass a plain sign check, but one second would then
    // take 1e300 frames; hence the lower bound. "ES" shows that the value of --gl is
    // case-sensitive. The bare "--gl" works as a case because these arguments are appended last,
    // leaving nothing it could take as its value.
    const Case cases[] = {
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--frame-time", "1e-300", "--seconds", "1"}, "--frame-time needs seconds from 0.0001 to 1"},
        {{"--input", folder}, "cannot read the input script " + folder + ": it is a folder"},
        {{"--input", folder + "/none.txt"}, "No such file or directory"},
        {{"--seconds", "1", "--dump", folder + "/no folder/out.json"},
         "cannot write the dump to " + folder + "/no folder/out.json (No such file or directory)"},
        {{"--seconds", "1", "--dump", folder}, "cannot write the dump to " + folder + " (it is a folder)"},
        {{"--seconds", "1", "--frame-log", folder + "/no folder/frames.txt"}, "cannot write the frame log"},
        {{"--seconds", "1", "--floor-log", folder + "/no folder/floor.txt"}, "cannot write the floor log"},
        {{"--gl", "vulkan"}, "--gl needs desktop or es, got \"vulkan\""},
        {{"--gl", "ES"}, "--gl needs desktop or es, got \"ES\""},
        {{"--gl"}, "--gl needs a value"},
    };
    for (const Case& c : cases) {
        auto args = base();
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = runGame(args);
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // The folder is shared by all the cases, so one case that stores something makes the later
        // ones fail as well. Look at the first failure.
        EXPECT_FALSE(fs::exists(dir / "data" / "settings.db")) << "nothing ran: " << c.message;
    }
}

// What is no plain file, or cannot be read, is refused before anything runs, with the reason: a
// FIFO's open would wait for ever, a device would be read (or written) for ever, and a failed read
// would end the game on a signal. Each run is bounded, so a wait fails the test instead of holding it.
TEST_F(HeadlessGame, FilesOnTheCommandLineThatAreNoPlainFilesOrCannotBeReadAreRefusedAtOnce) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // On Linux /proc/self/mem opens normally, but reading at address 0 fails with EIO, so this
    // case gets past an open check and tests the read itself. The text comes from strerror to
    // match the C library's wording.
    const Case cases[] = {
        {{"--input", "/proc/self/mem"},
         std::string("cannot read the input script /proc/self/mem (a read failed: ") + std::strerror(EIO) +
             ")"},
        {{"--input", fifo}, "cannot read the input script " + fifo + ": it is a FIFO"},
        {{"--input", "/dev/zero"}, "cannot read the input script /dev/zero: it is a character device"},
        {{"--seconds", "1", "--dump", fifo}, "cannot write the dump to " + fifo + " (it is a FIFO)"},
        {{"--seconds", "1", "--dump", "/dev/null"},
         "cannot write the dump to /dev/null (it is a character device)"},
        {{"--seconds", "1", "--frame-log", fifo},
         "cannot write the frame log to " + fifo + " (it is a FIFO)"},
        {{"--seconds", "1", "--floor-log", fifo},
         "cannot write the floor log to " + fifo + " (it is a FIFO)"},
        {{"--seconds", "1", "--screenshot", "1:" + fifo},
         "cannot write the screenshot to " + fifo + " (it is a FIFO)"},
    };
    for (const Case& c : cases) {
        auto args = base();
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = runGameWithin(args, 60);
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.output;
        // The prefix is matched together with the message, so the reason must directly follow the
        // program's name.
        EXPECT_NE(r.output.find("road-rot: " + c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "data" / "settings.db")) << "nothing ran: " << c.message;
    }
}

// A first scene that cannot be read, or whose include reaches outside the scenes folder, is refused
// with its message, as any broken first scene is; what the include names is never read.
TEST_F(HeadlessGame, AFirstSceneThatIsNoPlainFileOrReachesOutsideItsFolderIsRefusedWithItsMessage) {
    const fs::path scenes = dir / "scenes";
    fs::create_directories(scenes / "templates");
    // No --scene is passed below, so the run starts with the first scene in this list.
    std::ofstream(scenes / "build.json") << R"({"scenes": ["First"]})";
    // The content is valid, so a game that did read it would find nothing to complain about. Only
    // a check of the path can produce the expected refusal.
    std::ofstream(dir / "secret.json") << R"({"templates": [{"name": "Secret"}]})";
    // This path has no ".." in it and lies inside the scenes folder by its text. Only following
    // the link shows that it leads out.
    fs::create_symlink(dir / "secret.json", scenes / "templates" / "secret.json");
    struct Case {
        std::string scene; // empty: First.json is a FIFO
        std::string message;
    };
    const Case cases[] = {
        {"", "First.json: /: cannot read the file: First.json cannot be read (it is a FIFO)"},
        {R"({"include": ["../secret.json"], "entities": []})",
         "First.json: /include/0: the include \"../secret.json\" climbs out of the scenes folder"},
        {R"({"include": ["templates/secret.json"], "entities": []})",
         "First.json: /include/0: the include \"templates/secret.json\" leads outside the scenes folder "
         "through a link"},
    };
    for (const Case& c : cases) {
        // The FIFO of the first case must be gone before the next one writes its scene, since
        // opening a FIFO for writing waits for a reader. Removing a file that does not exist is no
        // error.
        fs::remove(scenes / "First.json");
        if (c.scene.empty())
            ASSERT_EQ(::mkfifo((scenes / "First.json").c_str(), 0600), 0);
        else
            std::ofstream(scenes / "First.json") << c.scene;
        auto args = base();
        args.insert(args.end(), {"--seconds", "1", "--scenes-dir", scenes.string()});
        ProcessResult r = runGameWithin(args, 60);
        EXPECT_EQ(r.status, 1) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find("Scene First did not load:"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessGame, AScriptedRunWithoutAnEndEndsWithItsScript) {
    auto args = base();
    // There is neither a length nor a quit line, so the time of the last event, 4 s, decides the
    // end. The tolerance of 0.05 s below is three frames.
    args.insert(args.end(),
                {"--dump", file("out.json"), "--input", file("s.txt", "0 tilt -0.8\n4 tilt 0\n")});
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the input script is over at 4.0 s"), std::string::npos) << r.output;
    EXPECT_NEAR(dump("out.json")["time"].get<double>(), 4.0, 0.05);
}

// Nobody watches a headless run: its last word is one line of what it played, what stopped it and
// where, with the game's own account of the driving scene.
TEST_F(HeadlessGame, ARunEndsWithALineOfWhatItPlayedAndWhereItStopped) {
    const struct {
        std::vector<std::string> args;
        std::string line; // from its start; "…:" goes on with the game's account
        std::string more; // in the game's account
    } cases[] = {
        {{"--scene", "GamePlay", "--seconds", "2"},
         "road-rot: played 2.0 s (120 frames), stopped by --seconds 2.0, on GamePlay: ",
         " m, "},
        {{"--scene", "Mainmenu", "--frames", "30"},
         "road-rot: played 0.5 s (30 frames), stopped by --frames 30, on Mainmenu\n",
         ""},
        {{"--scene", "GamePlay", "--input", "QUIT"},
         "road-rot: played 1.0 s (61 frames), stopped by the input script's quit line, on GamePlay: ",
         " cash\n"},
    };
    // At 60 frames per second, 2 s are 120 frames and 30 frames are 0.5 s. The quit line gives 61:
    // sixty frames lead up to 1 s, and the frame that hears the line is counted too.
    for (const auto& c : cases) {
        auto args = base();
        // The word QUIT in a case is replaced by the path of a script written into this test's
        // folder.
        for (const std::string& a : c.args)
            args.push_back(a == "QUIT" ? file("quit.txt", "1 quit\n") : a); // heard in the frame at 1 s
        SCOPED_TRACE(c.line);
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << r.output;
        const size_t at = r.output.find(c.line);
        ASSERT_NE(at, std::string::npos) << r.output;
        // Searching on from one character past the first match finds a second summary line, if
        // there is one.
        EXPECT_EQ(r.output.find("road-rot: played ", at + 1), std::string::npos) << "one line: " << r.output;
        const std::string rest = r.output.substr(at);
        // Only the summary line itself is searched, with its newline kept so that " cash\n" can
        // match at its end. If no newline follows, npos + 1 wraps to 0, the line is empty and a
        // case that expects more text fails.
        EXPECT_NE(rest.substr(0, rest.find('\n') + 1).find(c.more), std::string::npos) << rest;
    }
}

TEST_F(HeadlessGame, AButtonThatNeverComesIsNamedAndEndsAnOpenEndedRun) {
    auto args = base();
    // The waiting button holds up the lines after it, so the quit at 2 s is not reached and the
    // run ends only when the wait of 120 s is used up.
    args.insert(args.end(), {"--input", file("s.txt", "1 button \"No Such Button\"\n2 quit\n")});
    ProcessResult r = runGame(args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("input script line 1: no active button \"No Such Button\" came in 120.0 s"),
              std::string::npos)
        << r.output;
    // With a length of its own the run plays to its end, and the waiting button is still named.
    args.insert(args.end(), {"--seconds", "5"});
    // The 5 s are over long before the wait is, so the unfound button is only reported and the
    // status is 0.
    r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the button \"No Such Button\" never became active"), std::string::npos)
        << r.output;
}

TEST_F(HeadlessGame, TiltBeyondAnyDeviceKeepsTheVehicleOnTheRoad) {
    // The value 3.5e38 is just above the largest float, about 3.4e38, and -1e300 is far beyond it,
    // though both fit a double. They test the narrowing to float as well as the clamping; 2 is
    // only a little too much.
    for (const char* tilt : {"100", "-100", "3.5e38", "-1e300", "2"}) {
        auto args = base();
        args.insert(args.end(),
                    {"--scene", "GamePlay", "--seconds", "8", "--seed", "3", "--dump", file("out.json"),
                     "--input", file("s.txt", std::string("0 tilt ") + tilt + "\n")});
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << tilt << "\n" << r.output;
        json d = dump("out.json");
        // Without this flag a dump that holds no player would pass, since the loop would check
        // nothing.
        bool found = false;
        for (const auto& e : d["entities"]) {
            if (e["tag"] != "Player") continue;
            found = true;
            const double x = e["position"][0].get<double>();
            EXPECT_TRUE(std::isfinite(x)) << tilt;
            EXPECT_LE(std::abs(x), 3.0) << tilt << ": the vehicle left the road";
        }
        EXPECT_TRUE(found) << tilt;
    }
}

TEST_F(HeadlessGame, ASetSurvivesTheProcessBeingKilledRightAfterIt) {
    auto args = base();
    // The run is far longer than the test needs, so the game is still playing when the kill comes.
    args.insert(args.end(), {"--scene", "GamePlay", "--seconds", "100000", "--frame-time", "0.05"});
    pid_t pid = startGame(args);
    ASSERT_GT(pid, 0);
    // Watch the store from outside until the game's start-of-run count is committed, then kill.
    const bool seen = waitForTheRunCount(dir / "data" / "settings.db");
    // SIGKILL cannot be caught, so no shutdown code gets to save anything: what is found
    // afterwards was committed before. The kill also comes before the assertion on seen, which
    // would leave the test with the game still running.
    kill(pid, SIGKILL);
    // A negative result is the signal that ended the game. This shows that it was killed and had
    // not exited by itself.
    EXPECT_EQ(waitGame(pid), -SIGKILL);
    ASSERT_TRUE(seen) << "the game never stored its run count";
    // Opened only after the game has been waited for, because a running copy holds the data
    // folder.
    auto store = rr::StoredSettings::open(dir / "data");
    EXPECT_EQ(store->getInt("Infocount", 0), 1);
}

TEST_F(HeadlessGame, ACorruptStoreIsMovedAsideAndTheGameStartsWithDefaults) {
    std::string garbage(4096, '\x5a');
    // The unnamed stream closes at the end of this statement, so all the bytes are written before
    // the game starts. Binary mode keeps them exact for the comparison below.
    std::ofstream(dir / "data" / "settings.db", std::ios::binary) << garbage;
    auto args = base();
    args.insert(args.end(), {"--scene", "GamePlay", "--frames", "10", "--dump", file("out.json")});
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;
    json d = dump("out.json");
    // The whole object is compared, so any further setting stored during the first ten frames
    // fails this test and has to be added here.
    EXPECT_EQ(d["settings"], json({{rr::HouseAdsSdk::kStartsKey, 1}, {"Infocount", 1}}))
        << "the run's count and the ad SDK's first start";
    // The end of the new name varies, so the file is found by its prefix and then compared byte
    // for byte with what was written.
    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            movedAside = kept == garbage;
        }
    EXPECT_TRUE(movedAside) << "the damaged store is kept, not deleted";
}

TEST_F(HeadlessGame, ASecondCopyOnTheSameDataFolderIsRefused) {
    auto args = base();
    args.insert(args.end(), {"--scene", "GamePlay", "--seconds", "100000", "--frame-time", "0.05"});
    pid_t first = startGame(args);
    ASSERT_GT(first, 0);
    // The first copy holds the folder once it has stored its run count (watched without touching
    // the lock, which a probe would take from it for an instant).
    const bool held = waitForTheRunCount(dir / "data" / "settings.db");
    // This must run while the first copy is alive. The five frames make it end soon even if it is
    // not refused.
    ProcessResult second = runGame({"--headless", "--data-dir", (dir / "data").string(), "--frames", "5"});
    // The first copy is stopped and waited for before any assertion can leave the test, or it
    // would go on running after it.
    kill(first, SIGKILL);
    waitGame(first);
    ASSERT_TRUE(held) << "the first copy never took the folder";
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("another copy of the game is already using the data folder"),
              std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("--data-dir"), std::string::npos) << second.output;
}

TEST_F(HeadlessGame, ProgressThatCannotBeSavedIsToldOnScreenAndInTheLog) {
    // A plain file stands where a parent folder is needed, so creating the data folder fails
    // whatever rights the user has; a folder without write permission would not stop root.
    file("not a folder", "x");
    auto args = std::vector<std::string>{
        "--headless", "--data-dir",    (dir / "not a folder" / "data").string(), "--frames", "10",
        "--dump",     file("out.json")};
    ProcessResult r = runGame(args);
    // The game has to play on without a store: the failure is reported, but the run still ends
    // with status 0.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("settings: cannot create the folder"), std::string::npos) << r.output;
    // The conversion throws if the notice is not a string. The checks below leave out the path,
    // which differs from run to run.
    const std::string notice = dump("out.json")["notice"];
    EXPECT_EQ(notice.rfind("Progress is not being saved: the folder ", 0), 0u) << notice;
    EXPECT_NE(notice.find("cannot be made"), std::string::npos) << notice;
}

} // namespace
