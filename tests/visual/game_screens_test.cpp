// What a player sees: the driving scene, its HUD, and the scorecard, from real runs of the game in a
// window (a virtual display with Mesa's software renderer where there is no real one).
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <png.h>
#include <unistd.h>

#include "support/process.h"
#include "support/returning_player.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    struct Colour {
        int r, g, b;
    };
    Colour at(int x, int y) const {
        const uint8_t* p =
            &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    // The mean colour of a square around a point given as fractions of the picture.
    Colour around(float fx, float fy, int half = 4) const {
        int cx = static_cast<int>(fx * static_cast<float>(width)),
            cy = static_cast<int>(fy * static_cast<float>(height));
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                Colour c = at(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
};

bool readPng(const std::string& file, Picture& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    bool ok = png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

class GameScreens : public ::testing::Test {
  protected:
    // Plays a scene (the driving scene unless told) in the window with a fixed frame time, drawing
    // only the frames it captures.
    void play(double seconds, const std::string& script, std::vector<std::pair<double, std::string>> shots,
              const std::string& scene = "GamePlay", int width = 1280, int height = 720) {
        std::ofstream(dir / "input.txt") << script;
        // The screens of a player who has started the game before: a newcomer's first session
        // meets no splash and no interstitial.
        startedBefore(dir / "data");
        std::vector<std::string> args = {
            "--scene",       scene,
            "--window-size", std::to_string(width) + "x" + std::to_string(height),
            "--seed",        "5",
            "--fps",         "0",
            "--frame-time",  "0.0166666667",
            "--seconds",     std::to_string(seconds),
            "--data-dir",    (dir / "data").string(),
            "--input",       (dir / "input.txt").string()};
        args.push_back("--draw-captures-only");
        for (auto& [t, name] : shots) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(t) + ":" + (dir / name).string());
        }
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    Picture picture(const std::string& name, int width = 1280, int height = 720) {
        Picture p;
        EXPECT_TRUE(readPng((dir / name).string(), p)) << name;
        EXPECT_EQ(p.width, width);
        EXPECT_EQ(p.height, height);
        return p;
    }
    TempFolder temp{"rr-screens"};
    const fs::path& dir = temp.path();
};

TEST_F(GameScreens, TheRoadUnderASkyWithTheVehicleAndTheStartPromptThenTheHud) {
    play(4.5, "0 tilt -1\n", {{1.0, "prompt.png"}, {4.0, "hud.png"}});
    Picture prompt = picture("prompt.png");
    if (prompt.rgb.empty()) return;
    auto sky = prompt.around(0.5f, 0.03f);
    EXPECT_GT(sky.b, sky.r + 20) << "a blue sky over the top";
    auto road = prompt.around(0.75f, 0.95f);
    EXPECT_LT(std::abs(road.r - road.b), 25) << "grey asphalt below";
    EXPECT_LT(road.r, 110);
    auto grass = prompt.around(0.03f, 0.6f);
    EXPECT_GT(grass.g, grass.r + 15) << "green verges";
    auto vehicle = prompt.around(0.5f, 0.75f);
    EXPECT_GT(vehicle.g, vehicle.r + 60) << "the teal cutlass in the middle";
    EXPECT_GT(vehicle.b, vehicle.r + 60);
    auto panel = prompt.around(375.0f / 1280, 200.0f / 720, 2);
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 110) << "the start prompt's dark panel at the top";

    Picture hud = picture("hud.png");
    if (hud.rgb.empty()) return;
    auto nitro = hud.around(548.0f / 1280, 650.0f / 720, 3);
    EXPECT_GT(nitro.b, nitro.r + 40) << "the blue N2O button at the bottom, below the vehicle";
    auto fire = hud.around(60.0f / 1280, 230.0f / 720, 3);
    EXPECT_GT(fire.r, fire.b + 20) << "a red fire button on the left";
    auto health = hud.around(890.0f / 1280, 45.0f / 720, 2);
    EXPECT_GT(health.r, health.g + 60) << "the red health bar at the top right";
    auto kills = hud.around(40.0f / 1280, 80.0f / 720, 2);
    auto open = hud.around(460.0f / 1280, 80.0f / 720, 2);
    EXPECT_LT(kills.r + kills.g + kills.b + 120, open.r + open.g + open.b)
        << "the kills counter's panel darkens the sky behind it";
}

TEST_F(GameScreens, ARunThatEndsShowsTheScorecard) {
    // Driving down the centre line meets the first enemy car; the game-end interstitial is closed
    // as soon as it lets itself be.
    play(20, "0 button CloseAd\n", {{19.5, "end.png"}});
    Picture end = picture("end.png");
    if (end.rgb.empty()) return;
    auto again = end.around(390.0f / 1280, 520.0f / 720, 3);
    EXPECT_GT(again.g, again.r + 30) << "the green AGAIN button";
    EXPECT_GT(again.g, again.b + 30);
    auto title = end.around(592.0f / 1280, 172.0f / 720, 2);
    EXPECT_GT(title.r, title.g + 80) << "the red WRECKED! title";
    auto panel = end.around(640.0f / 1280, 210.0f / 720, 3);
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 90) << "the scorecard's panel";
}

// The HUD drawn at every screen shape (a phone upright, a square window, across and 21:9): the
// N2O button at the bottom in the middle, a fire button on the left, the pause button at the top
// right, where the canvas puts them at that size (their layout is checked in tests/hud).
TEST_F(GameScreens, TheHudAtEveryScreenShape) {
    struct Size {
        int w, h;
        bool narrow;
    };
    for (Size z :
         {Size{720, 1280, true}, Size{800, 800, true}, Size{1280, 720, false}, Size{2560, 1080, false}}) {
        std::string size = std::to_string(z.w) + "x" + std::to_string(z.h);
        play(4.3, "0 tilt -1\n", {{4.0, "hud-" + size + ".png"}}, "GamePlay", z.w, z.h);
        Picture hud = picture("hud-" + size + ".png", z.w, z.h);
        if (hud.rgb.empty()) continue;
        const float s = std::sqrt(static_cast<float>(z.w) / 1280 * static_cast<float>(z.h) / 720);
        auto frac = [&](float x, float y) {
            return std::make_pair(x / static_cast<float>(z.w), y / static_cast<float>(z.h));
        };
        // Across, low at the bottom edge under the vehicle; upright, a little higher.
        auto [nx, ny] =
            frac(static_cast<float>(z.w) / 2 - 70 * s, static_cast<float>(z.h) - (z.narrow ? 90 : 62) * s);
        auto nitro = hud.around(nx, ny, 2);
        EXPECT_GT(nitro.b, nitro.r + 40) << size << ": the blue N2O button at the bottom";
        // Across, the front fire buttons sit lower, below the best banner's sky band.
        auto [fx, fy] = frac(40 * s, static_cast<float>(z.h) * (1 - (z.narrow ? 0.66f : 0.59f)));
        auto fire = hud.around(fx, fy, 2);
        EXPECT_GT(fire.r, fire.b + 20) << size << ": a red fire button on the left";
        auto [px, py] = frac(static_cast<float>(z.w) - (z.narrow ? 75 : 80) * s, 52 * s);
        auto pause = hud.around(px, py, 2);
        EXPECT_LT(pause.r + pause.g + pause.b, 3 * 110)
            << size << ": the pause button's dark face at the top right";
    }
}

// Each level has its own look: the city is a street of lit windows under a warm haze, not the
// highway's green verges under a blue sky, across the screen and upright, at the start of a run and
// 20 s on (after the road's segments have leapfrogged ahead).
class LevelLooks : public GameScreens, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The share of a box (fractions of the picture) lit as a window at dusk is: bright and warm.
    static double litWindows(const Picture& p, float x0, float y0, float x1, float y1) {
        int lit = 0, all = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(p.height));
             y < static_cast<int>(y1 * static_cast<float>(p.height)); ++y)
            for (int x = static_cast<int>(x0 * static_cast<float>(p.width));
                 x < static_cast<int>(x1 * static_cast<float>(p.width)); ++x) {
                Picture::Colour c = p.at(x, y);
                lit += c.r > 200 && c.g > 140 && c.b < 150 && c.r > c.b + 70;
                ++all;
            }
        return all ? static_cast<double>(lit) / all : 0;
    }
};

TEST_P(LevelLooks, TheCityIsAStreetOfLitWindowsUnderAWarmHaze) {
    const auto [w, h] = GetParam();
    // Held at the left lane limit, clear of the cars on the centre line.
    play(4.2, "0 tilt -0.8\n", {{4.0, "highway.png"}}, "GamePlay", w, h);
    play(20.2, "0 tilt -0.8\n", {{4.0, "city.png"}, {20.0, "city-later.png"}}, "cityGameplay", w, h);
    Picture highway = picture("highway.png", w, h);
    if (highway.rgb.empty()) return;
    // Down the road, over the vehicle: the highway's sky, the city's haze at the street's end.
    auto sky = highway.around(0.5f, 0.25f);
    EXPECT_GT(sky.b, sky.r + 30) << "the highway's blue sky";
    auto verge = highway.around(0.03f, 0.6f);
    EXPECT_GT(verge.g, verge.r + 15) << "the highway's green verges";
    const double highwayWindows = litWindows(highway, 0.15f, 0.2f, 0.85f, 0.5f);
    for (const char* name : {"city.png", "city-later.png"}) {
        SCOPED_TRACE(name);
        Picture city = picture(name, w, h);
        if (city.rgb.empty()) continue;
        auto haze = city.around(0.5f, 0.25f);
        EXPECT_GT(haze.r, haze.b + 40) << "a warm dusk haze down the street";
        auto side = city.around(0.03f, 0.6f);
        EXPECT_LT(side.g, side.r + 10) << "pavements and shop fronts, no grass";
        const double windows = litWindows(city, 0.15f, 0.2f, 0.85f, 0.5f);
        EXPECT_GT(windows, 0.02) << "lit windows line the street";
        EXPECT_GT(windows, 2.5 * highwayWindows) << "far more than the highway's houses show";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelLooks, ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// Steering by buttons, chosen in the menu, the left and right arrows stand out from the road under
// them on every road, across the screen and upright: light arrows, far brighter than what is around.
struct SteerCase {
    const char* level;
    int w, h;
};
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.level << " at " << c.w << "x" << c.h;
}
class SteerButtons : public GameScreens, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerButtons, TheLeftAndRightArrowsStandOutOnTheRoad) {
    const SteerCase& c = GetParam();
    // Full-screen ads on the way are closed as soon as they let themselves be.
    play(13.2,
         std::string("0 button CloseAd\n1 button Play\n2 button ControlSelectionMenu\n3 button ") + c.level +
             "\n4 button ButtonLayout\n6 button CloseAd\n7 button CloseAd\n8 button CloseAd\n9 button "
             "CloseAd\n",
         {{13.0, "steer.png"}}, "Mainmenu", c.w, c.h);
    Picture p = picture("steer.png", c.w, c.h);
    if (p.rgb.empty()) return;
    const bool narrow = c.w < c.h * 3 / 2;
    const float s = std::sqrt(static_cast<float>(c.w) / 1280 * static_cast<float>(c.h) / 720);
    const float fw = static_cast<float>(c.w), fh = static_cast<float>(c.h);
    auto sum = [](Picture::Colour k) { return k.r + k.g + k.b; };
    for (int side : {-1, 1}) {
        // The arrow's middle, and the road just above the button.
        const float inset = (narrow ? 95 : 270) * s;
        const float x = side < 0 ? inset : fw - inset, y = fh - (narrow ? 80 : 85) * s;
        auto arrow = p.around(x / fw, (y - 8 * s) / fh, 3);
        auto road = p.around(x / fw, (y - 95 * s) / fh, 3);
        EXPECT_GT(sum(arrow), 3 * 150) << c.level << (side < 0 ? " left" : " right") << ": a light arrow";
        EXPECT_GT(sum(arrow), sum(road) + 3 * 60) << c.level << (side < 0 ? " left" : " right");
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SteerButtons,
                         ::testing::Values(SteerCase{"Level1", 1280, 720}, SteerCase{"Level2", 1280, 720},
                                           SteerCase{"Level3", 1280, 720}, SteerCase{"Level1", 720, 1280},
                                           SteerCase{"Level2", 720, 1280}, SteerCase{"Level3", 720, 1280}),
                         [](const auto& info) {
                             return std::string(info.param.level) + "_" + std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

// The ads as a player sees them, across the screen and upright.
class AdScreens : public GameScreens, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AdScreens, TheMenusBannerSitsAlongTheBottomEdgeBelowItsButtons) {
    const auto [w, h] = GetParam();
    // The splash ad comes first and is skipped as soon as it lets itself be.
    play(3.2, "0 button CloseAd\n", {{3.0, "menu.png"}}, "Mainmenu", w, h);
    Picture menu = picture("menu.png", w, h);
    if (menu.rgb.empty()) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto strip = menu.around(12 / fw, (fh - 30) / fh, 3);
    EXPECT_LT(strip.r + strip.g + strip.b, 3 * 30) << "the banner's dark strip across the bottom";
    auto creative = menu.around((fw / 2 + 215) / fw, (fh - 15) / fh, 2);
    EXPECT_GT(creative.g, creative.b + 8) << "the green of the banner's ad, centred on the strip";
    EXPECT_GT(creative.g, strip.g + 15);
    auto above = menu.around(12 / fw, (fh - 90) / fh, 3);
    EXPECT_GT(above.r + above.g + above.b, 3 * 40) << "the garage above the strip";
}

TEST_P(AdScreens, AnInterstitialAndThenARewardedAdCoverTheScreen) {
    const auto [w, h] = GetParam();
    play(8.2, "0 button CloseAd\n2 button ShowInterstitial\n5.2 button CloseAd\n6 button ShowRewarded\n",
         {{1.9, "panel.png"}, {3.0, "interstitial.png"}, {8.0, "rewarded.png"}}, "SampleScene", w, h);
    Picture panel = picture("panel.png", w, h), inter = picture("interstitial.png", w, h),
            rewarded = picture("rewarded.png", w, h);
    if (panel.rgb.empty() || inter.rgb.empty() || rewarded.rgb.empty()) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto sum = [](Picture::Colour c) { return c.r + c.g + c.b; };
    auto badgeAt = [&](const Picture& p) { return sum(p.around(38 / fw, 44 / fh, 2)); };
    EXPECT_LT(badgeAt(panel), 3 * 80) << "the test panel shows no ad";
    EXPECT_GT(badgeAt(inter), 3 * 170) << "the interstitial's Ad badge";
    EXPECT_GT(badgeAt(rewarded), 3 * 170) << "the rewarded ad's Ad badge";
    // The test panel's first button is gone under the ad.
    auto button = [&](const Picture& p) { return p.around(0.5f, (fh / 2 - 230) / fh, 3); };
    EXPECT_NE(sum(button(panel)), sum(button(inter)));
    // Two seconds of five watched: the reward bar is filled at its left end, not at its right.
    auto filled = rewarded.around((fw / 2 - 280) / fw, (fh - 44) / fh, 3);
    EXPECT_GT(filled.r, 200) << "the accent of the reward bar";
    EXPECT_LT(filled.b, 120);
    auto empty = rewarded.around((fw / 2 + 280) / fw, (fh - 34) / fh, 2);
    EXPECT_LT(sum(empty), 3 * 40) << "the bar's unfilled part";
}

INSTANTIATE_TEST_SUITE_P(Screens, AdScreens, ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
