// The draw statistics in the window: --stats writes every frame's figures into the frame log beside
// its time and shows the panel in the top-left corner; without it the log holds the times alone and
// the corner shows the game; in developer mode F3 brings the panel up.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

struct StatsCase {
    const char* name;
    std::vector<std::string> extra;
    const char* script; // the input script, if any
    bool panel, figures;
};

void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class StatsScreens : public ::testing::TestWithParam<StatsCase> {};

// The strip under the HUD's kills counter that the panel's lower edge covers, in fractions of the
// 1280x720 picture: the sky and the verge there without the panel, darkened under it.
double cornerBrightness(const Picture& p) {
    long sum = 0;
    int n = 0;
    p.count(0.0f, 100.0f / 720, 180.0f / 1280, 108.0f / 720, [&](Picture::Colour c) {
        sum += c.r + c.g + c.b;
        ++n;
        return true;
    });
    return n ? static_cast<double>(sum) / (3.0 * n) : 0;
}

TEST_P(StatsScreens, TheFiguresGoToTheFrameLogAndThePanelShowsOnlyWhenAsked) {
    const StatsCase& c = GetParam();
    TempFolder temp("rr-stats-screens");
    const std::string log = (temp.path() / "frames.txt").string(), shot = (temp.path() / "shot.png").string();
    std::vector<std::string> args = {
        "--scene",     "GamePlay", "--seed",       "5",
        "--fps",       "0",        "--frame-time", "0.0166666667",
        "--seconds",   "2.6",      "--data-dir",   (temp.path() / "data").string(),
        "--frame-log", log,        "--screenshot", "2.5:" + shot};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    if (c.script) {
        std::ofstream(temp.path() / "input.txt") << c.script;
        args.insert(args.end(), {"--input", (temp.path() / "input.txt").string()});
    }
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;

    std::ifstream in(log);
    std::string line;
    int lines = 0, timed = 0;
    while (std::getline(in, line)) {
        ++lines;
        std::istringstream fields(line);
        double seconds = 0;
        ASSERT_TRUE(fields >> seconds) << line;
        std::string rest;
        std::getline(fields, rest);
        if (!c.figures) {
            EXPECT_EQ(rest, "") << "the time alone: " << line;
            continue;
        }
        long long draws = 0, passes = 0;
        ASSERT_EQ(std::sscanf(rest.c_str(),
                              " draws=%lld triangles=%*d state=%*d programs=%*d textures=%*d "
                              "buffers=%*d toggles=%*d passes=%lld",
                              &draws, &passes),
                  2)
            << line;
        EXPECT_GT(draws, 2) << line;
        EXPECT_GE(passes, 2) << "the sky and the smoothing: " << line;
        ASSERT_NE(rest.find(" cpu_ms="), std::string::npos) << line;
        timed += rest.find(" gpu_ms=n/a") == std::string::npos;
    }
    EXPECT_GT(lines, 10);
    if (c.figures) {
        EXPECT_GT(timed, lines / 2) << "the GPU's times come in, a few frames late";
    }

    Picture p;
    ASSERT_TRUE(p.load(shot)) << r.output;
    const double corner = cornerBrightness(p);
    if (c.panel) {
        EXPECT_LT(corner, 110) << "the panel darkens the corner: " << corner;
    } else {
        EXPECT_GT(corner, 150) << "the game's own corner: " << corner;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StatsScreens,
    ::testing::Values(StatsCase{"Stats", {"--stats"}, nullptr, true, true},
                      StatsCase{"Plain", {}, nullptr, false, false},
                      StatsCase{"DeveloperF3", {"--dev"}, "1 key-down F3\n1.05 key-up F3\n", true, false},
                      StatsCase{"PlayerF3", {}, "1 key-down F3\n1.05 key-up F3\n", false, false}),
    [](const ::testing::TestParamInfo<StatsCase>& info) { return std::string(info.param.name); });

} // namespace
