// Frames where nothing changed are not drawn again: the window keeps its picture. A classic garage
// with its tyres stopped (nothing else in it moves) keeps frame after frame, draws the frames where
// a press on NEXT shows the next car and keeps again after them; its screenshot, taken in a kept frame, is
// the picture a run drawing every frame whole takes; the garage as it ships (the tyres turn) draws
// every frame, the tyres' rectangle of its backdrop alone, to the same picture; and so does the main
// menu, where the turntable turns the car and the Play button pulses, on both screen shapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The game's scenes, the garage's tyres stopped: a menu where nothing moves unless the player acts.
std::string stillGarageScenes(const fs::path& dir) {
    fs::copy(ROADROT_SCENES_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path garage = dir / "Garage.json";
    std::stringstream text;
    text << std::ifstream(garage).rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    auto stop = [](auto& self, nlohmann::json& entity) -> void {
        if (entity.contains("components")) {
            auto& list = entity["components"];
            for (auto it = list.begin(); it != list.end();)
                it = (*it)["type"] == "RotationTyre" ? list.erase(it) : it + 1;
        }
        if (entity.contains("children"))
            for (auto& child : entity["children"])
                self(self, child);
    };
    for (auto& e : doc["entities"])
        stop(stop, e);
    std::ofstream(garage) << doc.dump(1);
    return dir.string();
}

// Each frame of a frame log: whether it kept the picture.
std::vector<bool> keptFrames(const fs::path& log) {
    std::vector<bool> kept;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) kept.push_back(line.find("kept") != std::string::npos);
    return kept;
}

// The frames drawn, by number, for a failure's message.
std::string drawn(const std::vector<bool>& kept) {
    std::string list;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!kept[i]) list += " " + std::to_string(i);
    return "drawn:" + list;
}

int keptBetween(const std::vector<bool>& kept, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to && i < kept.size(); ++i)
        n += kept[i];
    return n;
}

class KeptPicture : public ::testing::Test {
  protected:
    // 3 s at 60 frames a second (frame i ends at (i + 1) / 60 s), a screenshot at 2.5 s; at 2 s a
    // press on NEXT (at 1280x720) pages to the next car.
    ProcessResult run(const std::string& scenes, const std::string& shot, const std::string& log,
                      std::vector<std::string> extra = {}) {
        std::ofstream(dir / "keys.txt") << "2 pointer-down 979 440\n2.05 pointer-up 979 440\n";
        std::vector<std::string> args = {"--scenes-dir", scenes,
                                         "--scene",      "Garage",
                                         "--fps",        "0",
                                         "--frame-time", "0.0166666667",
                                         "--seconds",    "3",
                                         "--data-dir",   (dir / "data").string(),
                                         "--input",      (dir / "keys.txt").string(),
                                         "--frame-log",  log,
                                         "--screenshot", "2.5:" + shot};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
    static std::string bytes(const fs::path& file) {
        std::stringstream s;
        s << std::ifstream(file, std::ios::binary).rdbuf();
        return s.str();
    }
    TempFolder temp{"rr-kept-picture"};
    const fs::path& dir = temp.path();
};

TEST_F(KeptPicture, AStillMenuKeepsItsPictureUntilSomethingChangesAndItsScreenshotIsTheWholeDraws) {
    const std::string scenes = stillGarageScenes(dir / "scenes");
    const std::string kept = (dir / "kept.png").string(), whole = (dir / "whole.png").string();
    ProcessResult r = run(scenes, kept, (dir / "kept.log").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<bool> frames = keptFrames(dir / "kept.log");
    ASSERT_EQ(frames.size(), 180u) << "a line for every frame, kept or drawn";
    SCOPED_TRACE(drawn(frames));
    EXPECT_FALSE(frames[0]) << "the first frame is drawn";
    EXPECT_EQ(keptBetween(frames, 30, 115), 85) << "nothing moves: no frame is drawn";
    EXPECT_LT(keptBetween(frames, 118, 126), 8) << "the next car shows: those frames are drawn";
    EXPECT_EQ(keptBetween(frames, 130, 148), 18) << "and kept again after it";
    EXPECT_FALSE(frames[149]) << "the screenshot's frame is drawn for it";
    EXPECT_EQ(keptBetween(frames, 155, 180), 25);

    r = run(scenes, whole, (dir / "whole.log").string(), {"--redraw", "always"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(keptBetween(keptFrames(dir / "whole.log"), 0, 180), 0) << "--redraw always keeps none";
    const std::string a = bytes(kept), b = bytes(whole);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the screenshot of a kept frame is the picture drawn whole";
}

// The turning tyres are drawn again inside their rectangle alone, the rest of the garage kept from
// the frame before: the picture is still the one a whole draw gives, to the byte.
TEST_F(KeptPicture, AMenuWhereSomethingTurnsDrawsEveryFrameAndItsPictureIsTheWholeDraws) {
    const std::string log = (dir / "turning.log").string();
    const std::string turning = (dir / "turning.png").string(), whole = (dir / "whole.png").string();
    ProcessResult r = run(ROADROT_SCENES_DIR, turning, log);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<bool> frames = keptFrames(log);
    ASSERT_EQ(frames.size(), 180u);
    EXPECT_EQ(keptBetween(frames, 0, 180), 0) << "the classic cars' tyres turn in every frame";
    r = run(ROADROT_SCENES_DIR, whole, (dir / "whole.log").string(), {"--redraw", "always"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string a = bytes(turning);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == bytes(whole)) << "the picture drawn in part is the picture drawn whole";
}

// Where the window shows rectangles of a back buffer it keeps, only the changed rectangle of the
// window is drawn: the car's and the pulsing button's. The back buffer holds the whole picture, and
// it is the one a whole draw gives.
class KeptMenuPicture : public KeptPicture, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeptMenuPicture, TheMainMenuDrawnWhereItChangedIsThePictureDrawnWhole) {
    std::vector<std::string> shots[2];
    for (int always = 0; always < 2; ++always) {
        std::vector<std::string> args = {
            "--scene",   "Mainmenu",     "--fps",
            "0",         "--frame-time", "0.0166666667",
            "--seconds", "2.6",          "--window-size",
            GetParam(),  "--data-dir",   (dir / ("data" + std::to_string(always))).string()};
        for (const char* t : {"1.0", "1.7", "2.5"}) {
            shots[always].push_back(
                (dir / (std::string(t) + "-" + std::to_string(always) + ".png")).string());
            args.insert(args.end(), {"--screenshot", std::string(t) + ":" + shots[always].back()});
        }
        if (always) args.insert(args.end(), {"--redraw", "always"});
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    for (size_t i = 0; i < shots[0].size(); ++i) {
        const std::string a = bytes(shots[0][i]);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == bytes(shots[1][i])) << shots[0][i];
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptMenuPicture, ::testing::Values("1280x720", "720x1280"),
                         [](const auto& info) {
                             return std::string(info.param[0] == '1' ? "Across" : "Upright");
                         });

} // namespace
