// The classic garage and its test drive as a player sees them, in the window on both screen
// shapes: the car on its podium with its 3D texts and buttons, and skid marks left in the yard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

struct Shape {
    int width, height;
};

class GarageScreens : public ::testing::TestWithParam<Shape> {
  protected:
    Picture run(const std::string& scene, double seconds, const std::string& script) {
        std::ofstream(temp.path() / "input.txt") << script;
        std::string size = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
        ProcessResult r =
            runGame({"--scene", scene, "--fps", "0", "--frame-time", "0.0166666667", "--draw-captures-only",
                     "--seconds", std::to_string(seconds + 0.2), "--window-size", size, "--data-dir",
                     (temp.path() / "data").string(), "--input", (temp.path() / "input.txt").string(),
                     "--screenshot", std::to_string(seconds) + ":" + (temp.path() / "shot.png").string()});
        EXPECT_EQ(r.status, 0) << r.output;
        Picture p;
        EXPECT_TRUE(p.load(temp.path() / "shot.png"));
        EXPECT_EQ(p.width, GetParam().width);
        EXPECT_EQ(p.height, GetParam().height);
        return p;
    }
    TempFolder temp{"rr-garage-screens"};
};

bool amber(Picture::Colour c) {
    return c.r > 200 && c.g > 120 && c.g < 200 && c.b < 80;
}
bool green(Picture::Colour c) {
    return c.g > c.r + 40 && c.g > c.b + 20;
}
bool white(Picture::Colour c) {
    return c.r > 220 && c.g > 220 && c.b > 220;
}
bool nearlyBlack(Picture::Colour c) {
    return c.r < 22 && c.g < 22 && c.b < 22;
}

TEST_P(GarageScreens, TheFirstCarStandsOnItsPodiumWithItsTextsAndButtons) {
    Picture p = run("Garage", 1.0, "");
    if (p.rgb.empty()) return;
    // The model's name in amber over the car, the white speed and price lines under it.
    EXPECT_GT(p.count(0.2f, 0.05f, 0.8f, 0.5f, amber), 400) << "the amber heading";
    EXPECT_GT(p.count(0.3f, 0.1f, 0.7f, 0.5f, white), 300) << "the white texts";
    // The green Hunter and the green TEST DRIVE button below it.
    EXPECT_GT(p.count(0.3f, 0.35f, 0.7f, 0.8f, green), 3000);
}

TEST_P(GarageScreens, ATestDriveThatWeavesLeavesSkidMarksOnTheYard) {
    Picture straight = run("TestDrive", 4.8, "");
    Picture weaving = run("TestDrive", 4.8, "0 tilt 0\n1.2 tilt 1\n2.4 tilt -1\n3.6 tilt 1\n4.6 tilt 0\n");
    if (straight.rgb.empty() || weaving.rgb.empty()) return;
    int before = straight.count(0.2f, 0.1f, 0.8f, 0.75f, nearlyBlack);
    int after = weaving.count(0.2f, 0.1f, 0.8f, 0.75f, nearlyBlack);
    EXPECT_GT(after, before * 2 + 300)
        << "black rubber where the tyres slid (" << before << " dark pixels driving "
        << "straight, " << after << " weaving)";
}

INSTANTIATE_TEST_SUITE_P(Shapes, GarageScreens, ::testing::Values(Shape{1280, 720}, Shape{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace

namespace {

TEST(GarageScreenshotKeys, GAndHInDeveloperModeWriteNumberedFilesIntoTheDataFolder) {
    TempFolder temp{"rr-garage-keys"};
    std::ofstream(temp.path() / "input.txt")
        << "0.5 key-down G\n0.6 key-up G\n1.0 key-down H\n1.1 key-up H\n";
    ProcessResult r =
        runGame({"--scene", "TestDrive", "--dev", "--fps", "0", "--frame-time", "0.0166666667", "--seconds",
                 "1.6", "--window-size", "320x240", "--data-dir", (temp.path() / "data").string(), "--input",
                 (temp.path() / "input.txt").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    // The window was asked for 640x1136 at the first key; each name carries the size of its shot.
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(temp.path() / "data" / "screenshots"))
        files.push_back(f.path());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.filename().string().back() < b.filename().string().back();
    });
    ASSERT_EQ(files.size(), 2u) << r.output;
    EXPECT_EQ(files[0].filename().string().rfind("ScreenShot-", 0), 0u);
    EXPECT_NE(files[0].filename().string().find("-0.png"), std::string::npos) << files[0];
    EXPECT_NE(files[1].filename().string().find("-1.png"), std::string::npos) << files[1];
    Picture first, second;
    ASSERT_TRUE(first.load(files[0]));
    ASSERT_TRUE(second.load(files[1]));
    // H doubles the screen's size each way.
    std::string name = files[1].filename().string();
    int w = std::stoi(name.substr(11)), h = std::stoi(name.substr(name.find('X') + 1));
    EXPECT_EQ(second.width, 2 * w);
    EXPECT_EQ(second.height, 2 * h);
}

} // namespace

namespace {

// The window's own event path, where the garage's 3D buttons read the mouse: the pop-up's OK closes
// it for good (the BUY button under OK stays unpressed), NEXT beside an open pop-up pages nothing,
// and the back key closes the pop-up and leaves the garage standing.
TEST(GarageThroughThePopUp, OkClosesItNextBesideItPagesNothingAndTheBackKeyClosesItAlone) {
    TempFolder temp{"rr-garage-pop-up"};
    // 1280x720: NEXT at (979, 440), BUY at (640, 493), the pop-up's OK at (640, 490). P (developer
    // mode) brings the coins; two NEXTs show the Racer, whose BUY opens the pop-up.
    std::ofstream(temp.path() / "input.txt") << "0.4 key-down P\n0.5 key-up P\n"
                                                "0.8 pointer-down 979 440\n0.9 pointer-up 979 440\n"
                                                "1.2 pointer-down 979 440\n1.3 pointer-up 979 440\n"
                                                "1.6 pointer-down 640 493\n1.7 pointer-up 640 493\n"
                                                "2.0 pointer-down 640 490\n2.1 pointer-up 640 490\n"
                                                "2.5 pointer-down 640 493\n2.6 pointer-up 640 493\n"
                                                "2.9 pointer-down 979 440\n3.0 pointer-up 979 440\n"
                                                "3.3 key-down Escape\n3.4 key-up Escape\n";
    for (double end : {2.4, 3.2, 3.8}) {
        SCOPED_TRACE(end);
        const std::filesystem::path dump = temp.path() / "end.json";
        std::filesystem::remove_all(temp.path() / "data");
        ProcessResult r = runGame({"--scene", "Garage", "--dev", "--fps", "0", "--frame-time", "0.0166666667",
                                   "--seconds", std::to_string(end), "--window-size", "1280x720",
                                   "--data-dir", (temp.path() / "data").string(), "--input",
                                   (temp.path() / "input.txt").string(), "--dump", dump.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in);
        auto shown = [&](const std::string& path) {
            for (const auto& e : state["entities"])
                if (e["path"] == path) return e["activeInScene"].get<bool>();
            ADD_FAILURE() << "no " << path;
            return false;
        };
        EXPECT_EQ(state["scene"], "Garage");
        EXPECT_EQ(state["statics"]["carSelection.carIndex"], 2) << "the Racer, paged to before the pop-up";
        // Open only between the second BUY and the back key.
        EXPECT_EQ(shown("/Canvas/BuyPopUp"), end == 3.2);
        EXPECT_TRUE(shown("/Selection"));
    }
}

} // namespace
