// The app run twice in one process: the second run knows nothing of the first (a quit, a scene,
// a held key, time) and plays as long as it is asked to.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menus/SettingsMenu.h"
#include "platform/app/app.h"
#include "platform/app/application.h"
#include "platform/core/time.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// As the game's own main starts it.
int play(const std::vector<std::string>& args) {
    return rr::runApp(gameArguments(args), ROADROT_SCENES_DIR, [] {
        SettingsMenu::applyStored();
        SettingsMenu::followWindowKeys();
    });
}

nlohmann::json readDump(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

struct Run {
    const char* name;
    std::vector<std::string> first; // before the data folder and the dump
    int firstFrames;                // the frame the first run ends at
};

class AppTwice : public ::testing::TestWithParam<Run> {};

TEST_P(AppTwice, TheSecondRunPlaysAsManyFramesAsItIsAskedFor) {
    TempFolder folder("roadrot-app-twice");
    const std::string data = (folder.path() / "data").string();
    // On the main menu the back key with no panel open ends the app.
    const std::string quit = folder.file("quit.txt", "0.5 key-down Escape\n0.6 key-up Escape\n");

    // What the process's own engine holds before the runs, which no run may touch.
    const int64_t framesBefore = rr::Time::frameCount();
    const bool quitBefore = rr::Application::quitRequested();

    std::vector<std::string> first = GetParam().first;
    for (std::string& a : first)
        if (a == "QUIT") {
            a = quit;
        } else if (a == "SQUIT") {
            a = folder.file("squit.txt", "0.5 quit\n");
        }
    const std::string firstDump = folder.file("first.json");
    first.insert(first.end(), {"--data-dir", data, "--dump", firstDump});
    ASSERT_EQ(play(first), 0);
    const nlohmann::json one = readDump(firstDump);
    ASSERT_TRUE(one.is_object());
    EXPECT_EQ(one["frame"], GetParam().firstFrames);

    // Empty: from the start of the build order, as a player's run starts.
    for (std::string scene : {"GamePlay", "Mainmenu", ""}) {
        SCOPED_TRACE(scene);
        const std::string dump = folder.file("second" + scene + ".json");
        std::vector<std::string> second = {"--headless", "--seed", "5",      "--frames", "90",
                                           "--data-dir", data,     "--dump", dump};
        if (!scene.empty()) second.insert(second.end(), {"--scene", scene});
        ASSERT_EQ(play(second), 0);
        const nlohmann::json two = readDump(dump);
        ASSERT_TRUE(two.is_object());
        if (!scene.empty()) {
            EXPECT_EQ(two["scene"], scene);
        }
        EXPECT_EQ(two["frame"], 90);
        EXPECT_NEAR(two["time"].get<double>(), 1.5, 1e-6);
    }
    // Nothing of a run is left behind in the process once it is over.
    EXPECT_EQ(rr::Application::quitRequested(), quitBefore);
    EXPECT_EQ(rr::Time::frameCount(), framesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AppTwice,
    ::testing::Values(Run{"AfterAQuitOnTheMainMenu",
                          {"--headless", "--seed", "3", "--scene", "Mainmenu", "--seconds", "5", "--input",
                           "QUIT"},
                          31},
                      Run{"AfterARunThatWasToldItsLength",
                          {"--headless", "--seed", "3", "--scene", "GamePlay", "--frames", "120"},
                          120},
                      Run{"AfterAScriptQuit",
                          {"--headless", "--seed", "3", "--scene", "GamePlay", "--input", "SQUIT"},
                          31}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
