// The way into a run as a keyboard player sees it, in the window on both screen shapes: the privacy
// gate, the main menu in its garage, the equipment panel with the focus ring, and the steering choice,
// reached with the focus keys alone; and the settings panel's frame cap choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "net/net_fixtures.h"
#include "support/http_server.h"
#include "support/picture.h"
#include "support/process.h"
#include "support/promo_scenes.h"
#include "support/returning_player.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Shot = Picture;

bool green(const Shot& s, int x, int y) {
    Shot::Colour c = s.at(x, y);
    return c.g > c.r + 40 && c.g > c.b + 40;
}

// An amber pixel (the focus ring) on the column at x between the rows y0 and y1.
bool amberBetween(const Shot& s, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        Shot::Colour c = s.at(x, y);
        if (c.r > 200 && c.g > 120 && c.b < 90) return true;
    }
    return false;
}

// Tab shows the focus on the gate's "accept", Return presses it; on the menu Escape skips the splash
// ad once it lets itself be skipped, a first Return shows the focus on "Play", and each Return after
// that goes one panel further, each panel's main action taking the focus first.
const char* kKeys = R"(0.5 key-down Tab
0.6 key-up Tab
0.9 key-down Return
1.0 key-up Return
4.3 key-down Escape
4.4 key-up Escape
5.0 key-down Return
5.1 key-up Return
6.3 key-down Return
6.4 key-up Return
7.5 key-down Return
7.6 key-up Return
8.5 key-down Return
8.6 key-up Return
9.5 key-down Return
9.6 key-up Return
)";

struct Layout {
    const char* size;
    int w, h;
    int continueY, playY,
        startTop; // screen rows of the gate's accept button, Play, the start button's top edge
};

class MenuScreens : public ::testing::TestWithParam<Layout> {};

TEST_P(MenuScreens, AKeyboardPlayerGoesFromTheGateThroughTheMenuIntoARun) {
    const Layout& l = GetParam();
    TempFolder temp{"rr-menu-screens"};
    const fs::path& dir = temp.path();
    std::ofstream(dir / "keys.txt") << kKeys;
    startedBefore(dir / "data"); // the splash shows from the second start on
    std::vector<std::string> args = {"--fps",         "0",
                                     "--frame-time",  "0.0166666667",
                                     "--seconds",     "11",
                                     "--window-size", l.size,
                                     "--data-dir",    (dir / "data").string(),
                                     "--input",       (dir / "keys.txt").string(),
                                     "--dump",        (dir / "end.json").string()};
    for (auto [t, name] : {std::pair{"0.85", "gate"}, std::pair{"4.8", "main"}, std::pair{"6.9", "equipment"},
                           std::pair{"9.4", "steering"}}) {
        args.push_back("--screenshot");
        args.push_back(std::string(t) + ":" + (dir / (std::string(name) + ".png")).string());
    }
    ProcessResult r = runGame(args);
    ASSERT_EQ(r.status, 0) << r.output;

    std::ifstream in(dir / "end.json");
    nlohmann::json end = nlohmann::json::parse(in);
    EXPECT_EQ(end["scene"], "GamePlay") << "the focus keys alone reach the run";
    EXPECT_EQ(end["settings"]["PolicyAgreed"], 1);
    EXPECT_EQ(end["settings"]["control"], 1) << "the first steering choice is tilt";

    Shot gate, main, equipment, steering;
    ASSERT_TRUE(gate.load(dir / "gate.png") && main.load(dir / "main.png") &&
                equipment.load(dir / "equipment.png") && steering.load(dir / "steering.png"));
    for (const Shot* s : {&gate, &main, &equipment, &steering}) {
        EXPECT_EQ(s->width, l.w);
        EXPECT_EQ(s->height, l.h);
    }
    const int cx = l.w / 2;
    // Beside the buttons' labels, on their plates.
    EXPECT_TRUE(green(gate, cx - 190, l.continueY)) << "the gate's green accept button";
    EXPECT_TRUE(green(main, cx - 160, l.playY)) << "the green Play button";
    EXPECT_TRUE(amberBetween(equipment, cx, l.startTop - 14, l.startTop + 2))
        << "the ring around the start button";
    // The steering panel darkens the garage behind its two cards.
    Shot::Colour dim = steering.at(l.w / 20, l.h * 3 / 4);
    Shot::Colour lit = main.at(l.w / 20, l.h * 3 / 4);
    EXPECT_LT(dim.r + dim.g + dim.b, lit.r + lit.g + lit.b);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreens,
                         ::testing::Values(Layout{"1280x720", 1280, 720, 522, 472, 540},
                                           Layout{"720x1280", 720, 1280, 802, 1032, 1100}),
                         [](const auto& info) {
                             return std::string(info.param.w > info.param.h ? "Across" : "Upright");
                         });

// The cross-promotion icon on the main menu, fed by a server of the test's own: its thumbnail at
// the left below the top bar, the same place on both screen shapes (the canvas scales by 1 there).
class PromoScreens : public ::testing::TestWithParam<Layout> {};

TEST_P(PromoScreens, TheIconShowsTheThumbnailAndTheNameBesideTheTurntable) {
    const Layout& l = GetParam();
    TempFolder temp{"rr-promo-screens"};
    const fs::path& dir = temp.path();
    TestHttpServer server(dir / "www");
    ASSERT_TRUE(server.running());
    server.serve("thumb.png", nettest::pngFile(32, 32, {255, 0, 255, 255}));
    server.serve("feed.xml", "<games><game id=\"1\"><promoText>Zombie Farm</promoText><thumbURL>" +
                                 server.url("thumb.png") +
                                 "</thumbURL><Link>https://store.example/farm</Link></game></games>");
    std::string scenes = scenesWithPromoFeed(dir / "scenes", server.url("feed.xml"));
    // The splash ad comes first; it is skipped as soon as it lets itself be.
    std::ofstream(dir / "skip.txt") << "0 button CloseAd\n";
    startedBefore(dir / "data"); // the splash shows from the second start on
    ProcessResult r =
        runGame({"--scene", "Mainmenu", "--scenes-dir", scenes, "--seconds", "2.5", "--window-size", l.size,
                 "--data-dir", (dir / "data").string(), "--input", (dir / "skip.txt").string(),
                 "--screenshot", "2:" + (dir / "promo.png").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    Shot shot;
    ASSERT_TRUE(shot.load(dir / "promo.png"));
    Shot::Colour thumb = shot.at(105, 362);
    EXPECT_TRUE(thumb.r > 200 && thumb.g < 60 && thumb.b > 200) << "the magenta thumbnail";
    // The name's white letters on the icon's dark plate, under the thumbnail.
    int white = 0;
    for (int x = 30; x < 180; ++x)
        for (int y = 440; y < 466; ++y) {
            Shot::Colour c = shot.at(x, y);
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(white, 40) << "the game's name";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PromoScreens,
                         ::testing::Values(Layout{"1280x720", 1280, 720, 0, 0, 0},
                                           Layout{"720x1280", 720, 1280, 0, 0, 0}),
                         [](const auto& info) {
                             return std::string(info.param.w > info.param.h ? "Across" : "Upright");
                         });

// The settings panel in the window, on both screen shapes: the frame cap's chosen segment is lit,
// and a press on another lights that one and stores it.
struct CapSegments {
    const char* size;
    int w, h;
    int y, x30, x60; // the cap row's screen row and the centres of its "30" and "60" segments
};

class SettingsScreens : public ::testing::TestWithParam<CapSegments> {};

bool amber(const Shot& s, int x, int y) {
    Shot::Colour c = s.at(x, y);
    return c.r > 200 && c.g > 120 && c.g < 220 && c.b < 90;
}

TEST_P(SettingsScreens, TheFrameCapsChosenSegmentIsLitAndFollowsAPress) {
    const CapSegments& l = GetParam();
    TempFolder temp{"rr-settings-screens"};
    const fs::path& dir = temp.path();
    std::ofstream(dir / "script.txt") << "0 button CloseAd\n1 button Settings\n2.5 button Cap30\n";
    startedBefore(dir / "data"); // the splash shows from the second start on
    ProcessResult r =
        runGame({"--scene", "Mainmenu", "--seconds", "4", "--window-size", l.size, "--data-dir",
                 (dir / "data").string(), "--input", (dir / "script.txt").string(), "--dump",
                 (dir / "end.json").string(), "--screenshot", "2:" + (dir / "before.png").string(),
                 "--screenshot", "3.5:" + (dir / "after.png").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir / "end.json");
    nlohmann::json end = nlohmann::json::parse(in);
    EXPECT_EQ(end["settings"]["FrameCap"], 30);

    Shot before, after;
    ASSERT_TRUE(before.load(dir / "before.png") && after.load(dir / "after.png"));
    // On the segments' plates, clear of their labels.
    EXPECT_TRUE(amber(before, l.x60 - 20, l.y)) << "60 is chosen until the player chooses";
    EXPECT_FALSE(amber(before, l.x30 - 20, l.y));
    EXPECT_TRUE(amber(after, l.x30 - 20, l.y)) << "the pressed segment lights";
    EXPECT_FALSE(amber(after, l.x60 - 20, l.y));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsScreens,
                         ::testing::Values(CapSegments{"1280x720", 1280, 720, 267, 951, 1009},
                                           CapSegments{"720x1280", 720, 1280, 726, 489, 547}),
                         [](const auto& info) {
                             return std::string(info.param.w > info.param.h ? "Across" : "Upright");
                         });

// The splash ad only shows in a window (its request comes with the drawing): its SKIP lies over the
// menu's coin display. SKIP pressed by the pointer, or by the keyboard (a first Return shows the
// focus, the second presses), or a press held on the ad as it closes by itself and let go over the
// coin display after: the splash goes, and the coin shop behind it stays shut.
TEST(SplashAdOverTheMenu, ItsPressesNeverOpenTheCoinShopBehindIt) {
    struct Case {
        const char* what;
        const char* script; // SKIP lets itself be pressed after 1 s, and the splash goes by itself at 4 s
        double end;
    };
    for (const Case& c :
         {Case{"pointer", "1.4 pointer-down 1162 48\n1.5 pointer-up 1162 48\n", 2.5},
          Case{"keyboard",
               "1.4 key-down Return\n1.5 key-up Return\n1.7 key-down Return\n"
               "1.8 key-up Return\n",
               2.5},
          Case{"held as it closes", "3.8 pointer-down 1162 48\n4.4 pointer-up 1162 48\n", 5.0}}) {
        SCOPED_TRACE(c.what);
        TempFolder temp{"rr-splash-over-menu"};
        const fs::path& dir = temp.path();
        std::ofstream(dir / "script.txt") << c.script;
        startedBefore(dir / "data");
        ProcessResult r = runGame({"--scene", "Mainmenu", "--fps", "0", "--frame-time", "0.0166666667",
                                   "--seconds", std::to_string(c.end), "--window-size", "1280x720",
                                   "--data-dir", (dir / "data").string(), "--input",
                                   (dir / "script.txt").string(), "--dump", (dir / "end.json").string()});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Ad shown: splash"), std::string::npos) << r.output;
        std::ifstream in(dir / "end.json");
        nlohmann::json end = nlohmann::json::parse(in);
        EXPECT_FALSE(end["ads"]["covering"].get<bool>()) << "the splash is gone";
        for (const auto& e : end["entities"]) {
            if (e["path"] == "/Canvas/CoinShop") {
                EXPECT_FALSE(e["activeInScene"].get<bool>());
            }
            if (e["path"] == "/Canvas/MainPanel") {
                EXPECT_TRUE(e["activeInScene"].get<bool>());
            }
        }
    }
}

} // namespace
