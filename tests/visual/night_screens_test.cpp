// The night road as a player sees it, across the screen and upright: a dark sky, the road ahead of
// the vehicle lit by its headlights, brighter than the dark verge beside it, and the vehicle's own
// body lifted off the dark road, so it reads at a glance.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/picture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

struct Shape {
    int w, h;
    // Boxes (fractions of the picture: x0, y0, x1, y1) clear of the HUD and the moon: open sky, the road just
    // ahead of the vehicle, the verge level with it, and the vehicle's boot.
    float sky[4], ahead[4], side[4], body[4];
};

class NightScreens : public ::testing::TestWithParam<Shape> {};

double mean(const Picture& p, const float* box) {
    long sum = 0;
    int n = 0;
    p.count(box[0], box[1], box[2], box[3], [&](Picture::Colour c) {
        sum += c.r + c.g + c.b;
        ++n;
        return true;
    });
    return n ? static_cast<double>(sum) / (3.0 * n) : 0;
}

TEST_P(NightScreens, ADarkSkyOverARoadLitAheadOfTheVehicle) {
    const Shape& s = GetParam();
    TempFolder temp("rr-night-screens");
    std::ofstream(temp.path() / "input.txt") << "# drive straight on\n";
    std::string shot = (temp.path() / "night.png").string();
    ProcessResult r =
        runGame({"--scene", "NightGameplay", "--window-size", std::to_string(s.w) + "x" + std::to_string(s.h),
                 "--seed", "5", "--fps", "0", "--frame-time", "0.0166666667", "--draw-captures-only",
                 "--seconds", "4.3", "--data-dir", (temp.path() / "data").string(), "--input",
                 (temp.path() / "input.txt").string(), "--screenshot", "4:" + shot});
    ASSERT_EQ(r.status, 0) << r.output;
    Picture p;
    ASSERT_TRUE(p.load(shot)) << r.output;
    ASSERT_EQ(p.width, s.w);
    ASSERT_EQ(p.height, s.h);

    int skyPixels = 0, darkBlue = 0;
    p.count(s.sky[0], s.sky[1], s.sky[2], s.sky[3], [&](Picture::Colour c) {
        ++skyPixels;
        if (c.r + c.g + c.b < 3 * 40 && c.b >= c.r) ++darkBlue;
        return true;
    });
    EXPECT_GT(darkBlue, skyPixels * 9 / 10) << "a dark blue-black sky (stars allowed)";
    double ahead = mean(p, s.ahead), side = mean(p, s.side);
    EXPECT_GT(ahead, 2 * side) << "the headlights' pool on the road ahead against the verge beside it ("
                               << ahead << " against " << side << ")";
    EXPECT_GT(ahead, side + 12);
    EXPECT_LT(side, 30) << "the verge lies in the dark";
    const double body = mean(p, s.body);
    EXPECT_GT(body, 45) << "the vehicle's teal body reads against the night (" << body << ")";
    EXPECT_GT(body, side + 25);
}

INSTANTIATE_TEST_SUITE_P(Screens, NightScreens,
                         ::testing::Values(Shape{1280,
                                                 720,
                                                 {0.6f, 0.2f, 0.68f, 0.3f},
                                                 {0.46f, 0.47f, 0.54f, 0.53f},
                                                 {0.22f, 0.44f, 0.3f, 0.52f},
                                                 {0.45f, 0.72f, 0.55f, 0.8f}},
                                           Shape{720,
                                                 1280,
                                                 {0.3f, 0.15f, 0.7f, 0.24f},
                                                 {0.4f, 0.45f, 0.6f, 0.52f},
                                                 {0.03f, 0.42f, 0.12f, 0.52f},
                                                 {0.4f, 0.72f, 0.6f, 0.78f}}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
