// The journey around the run as a program: a first start through the gate and the menus into a
// run, the next start straight to the menu, and the gate's quit button.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class FirstStart : public ::testing::Test {
  protected:
    // A headless run from build index 0 on the test's own data folder; the dump at its end.
    json run(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir / "input.txt") << script;
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--input",
                                         (dir / "input.txt").string(),
                                         "--dump",
                                         (dir / "out.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ProcessResult r = runGame(args);
        EXPECT_EQ(r.status, 0) << r.output;
        output = r.output;
        std::ifstream in(dir / "out.json");
        return json::parse(in);
    }
    TempFolder temp{"rr-first-start"};
    const fs::path& dir = temp.path();
    std::string output;
};

TEST_F(FirstStart, TheGateThenTheMenusLeadIntoARunAndTheNextStartSkipsTheGate) {
    json d = run("0.5 button OnClickContinueButton\n"
                 "3 button Play\n"
                 "3.5 button ControlSelectionMenu\n"
                 "4 button Level1\n"
                 "4.5 button ButtonLayout\n"
                 "6 quit\n");
    EXPECT_EQ(d["scene"], "GamePlay");
    EXPECT_EQ(d["settings"]["PolicyAgreed"], 1);
    EXPECT_EQ(d["settings"]["control"], 2);
    EXPECT_EQ(d["statics"]["levelSelection.levelName"], "GamePlay");

    // The consent is kept: the gate goes at once, and the splash hands over to the menu 2 s later.
    for (auto [seconds, scene] : {std::pair{"1.9", "Splash"}, std::pair{"2.1", "Mainmenu"}}) {
        json next = run("", {"--seconds", seconds});
        EXPECT_EQ(next["scene"], scene) << "at " << seconds << " s";
    }
}

TEST_F(FirstStart, QuitOnTheGateEndsTheAppAtOnceAndStoresNoConsent) {
    json d = run("0.5 button OnClickQuitButton\n30 quit\n");
    EXPECT_EQ(d["scene"], "PrivacyGate");
    EXPECT_LT(d["time"].get<double>(), 0.6) << "the app ends in the frame of the press";
    EXPECT_FALSE(d["settings"].contains("PolicyAgreed"));
}

TEST_F(FirstStart, TheBackKeyOnTheMainMenuQuitsTheApp) {
    json d = run("0.5 button OnClickContinueButton\n"
                 "3 key-down Escape\n3.1 key-up Escape\n30 quit\n");
    EXPECT_EQ(d["scene"], "Mainmenu");
    EXPECT_LT(d["time"].get<double>(), 3.2);
}

TEST_F(FirstStart, ThePrivacyPageIsNotOpenedHeadlessButNamed) {
    run("0.5 button OnClickPrivayButton\n1 quit\n");
    EXPECT_NE(output.find("Would open https://support.roadrotgames.com/Privacy.html"), std::string::npos)
        << output;
}

} // namespace
