// What a player sees: the driving scene, its HUD, and the scorecard, from real runs of the game in a
// window (a virtual display with Mesa's software renderer where there is no real one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <png.h>
#include <unistd.h>

#include "support/process.h"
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
    // Plays the driving scene in the window, as fast as it can draw, with a fixed frame time.
    void play(double seconds, const std::string& script, std::vector<std::pair<double, std::string>> shots) {
        std::ofstream(dir / "input.txt") << script;
        std::vector<std::string> args = {"--scene",      "GamePlay",
                                         "--seed",       "5",
                                         "--fps",        "0",
                                         "--frame-time", "0.0166666667",
                                         "--seconds",    std::to_string(seconds),
                                         "--data-dir",   (dir / "data").string(),
                                         "--input",      (dir / "input.txt").string()};
        for (auto& [t, name] : shots) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(t) + ":" + (dir / name).string());
        }
        ProcessResult r = runGame(args);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    Picture picture(const std::string& name) {
        Picture p;
        EXPECT_TRUE(readPng((dir / name).string(), p)) << name;
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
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
    EXPECT_GT(vehicle.r, 180) << "the orange pickup in the middle";
    EXPECT_LT(vehicle.b, 90);
    auto panel = prompt.around(0.5f, 0.58f);
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 110) << "the start prompt's dark panel";

    Picture hud = picture("hud.png");
    if (hud.rgb.empty()) return;
    auto nitro = hud.around(545.0f / 1280, 575.0f / 720, 3);
    EXPECT_GT(nitro.b, nitro.r + 40) << "the blue N2O button at the bottom";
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
    auto title = end.around(560.0f / 1280, 150.0f / 720, 2);
    EXPECT_GT(title.r, title.g + 80) << "the red WRECKED! title";
    auto panel = end.around(640.0f / 1280, 210.0f / 720, 3);
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 90) << "the scorecard's panel";
}

} // namespace
