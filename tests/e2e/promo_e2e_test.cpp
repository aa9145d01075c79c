// The whole game, headless, against a web server of its own: the menu's icon fetches the feed,
// shows the first game, and a tap on it opens that game's page.
#include <gtest/gtest.h>

#include "net/net_fixtures.h"
#include "support/http_server.h"
#include "support/process.h"
#include "support/promo_scenes.h"
#include "support/temp_folder.h"

namespace {

TEST(PromoEndToEnd, TheMenuShowsTheFeedsFirstGameAndATapOpensItsPage) {
    TempFolder folder("promo-e2e");
    TestHttpServer server(folder.path() / "www");
    ASSERT_TRUE(server.running());
    server.serve("thumb.png", nettest::pngFile(16, 16));
    server.serve("feed.xml",
                 "<games><count id=\"2\"/><game id=\"1\"><promoText>Zombie Farm</promoText><thumbURL>" +
                     server.url("thumb.png") +
                     "</thumbURL><Link>https://store.example/farm</Link></game></games>");
    std::string scenes = scenesWithPromoFeed(folder.path() / "scenes", server.url("feed.xml"));
    // The button waits until the icon can be tapped, which is once its thumbnail is shown; paced
    // frames give the download real time, and the run ends after 20 s of it at most.
    std::string script = folder.file("tap.txt", "0.2 button goPromoGame\n0.3 quit\n");
    ProcessResult r =
        runGame({"--headless", "--fps", "60", "--seconds", "20", "--scene", "Mainmenu", "--scenes-dir",
                 scenes, "--data-dir", (folder.path() / "data").string(), "--input", script});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("starting thumb setting : " + server.url("thumb.png")), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Would open https://store.example/farm"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ICON ERROR"), std::string::npos) << r.output;
}

TEST(PromoEndToEnd, OfflineTheMenuGoesOnWithOneErrorLineAndNoIcon) {
    TempFolder folder("promo-offline");
    // Nothing listens on port 1 of this machine: the same as a site that cannot be reached.
    std::string scenes =
        scenesWithPromoFeed(folder.path() / "scenes", "http://127.0.0.1:1/Int_Feat_Google.xml");
    std::string dump = (folder.path() / "dump.json").string();
    ProcessResult r =
        runGame({"--headless", "--fps", "60", "--seconds", "1", "--scene", "Mainmenu", "--scenes-dir", scenes,
                 "--data-dir", (folder.path() / "data").string(), "--dump", dump});
    EXPECT_EQ(r.status, 0) << r.output;
    size_t first = r.output.find("ICON ERROR: ");
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ICON ERROR: ", first + 1), std::string::npos) << r.output;
    std::stringstream text;
    text << std::ifstream(dump).rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    bool found = false;
    for (auto& e : doc["entities"])
        if (e["path"] == "/Canvas/MainPanel/PromoIcon")
            for (auto& c : e["components"])
                if (c["type"] == "CanvasGroup") {
                    found = true;
                    EXPECT_EQ(c["fields"]["alpha"], 0);
                }
    EXPECT_TRUE(found);
}

// The feed is the network's word: a name of bytes that are no UTF-8, as long as the feed may be,
// still gives a dump that is JSON, with the name cut to what the icon shows.
TEST(PromoEndToEnd, AFeedNameOfAnyBytesStillGivesAJsonDump) {
    TempFolder folder("promo-bytes");
    TestHttpServer server(folder.path() / "www");
    ASSERT_TRUE(server.running());
    server.serve("thumb.png", nettest::pngFile(16, 16));
    std::string name = "Bad\xff\xfe\x80\xE2\x82 \xC0\xAF";
    while (name.size() < 200000)
        name += "Zombie Farm ";
    server.serve("feed.xml", "<games><count id=\"1\"/><game id=\"1\"><promoText>" + name +
                                 "</promoText><thumbURL>" + server.url("thumb.png") +
                                 "</thumbURL><Link>https://store.example/farm</Link></game></games>");
    std::string scenes = scenesWithPromoFeed(folder.path() / "scenes", server.url("feed.xml"));
    std::string dump = (folder.path() / "dump.json").string();
    ProcessResult r =
        runGame({"--headless", "--fps", "60", "--seconds", "3", "--scene", "Mainmenu", "--scenes-dir", scenes,
                 "--data-dir", (folder.path() / "data").string(), "--dump", dump});
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    std::stringstream text;
    text << std::ifstream(dump, std::ios::binary).rdbuf();
    ASSERT_TRUE(nlohmann::json::accept(text.str())) << text.str().substr(0, 400);
    auto doc = nlohmann::json::parse(text.str());
    bool found = false;
    for (auto& e : doc["entities"])
        for (auto& c : e["components"])
            if (c["type"] == "PromoIcon") {
                found = true;
                std::string shown = c["fields"]["promoText"];
                EXPECT_TRUE(shown.starts_with("Bad\xEF\xBF\xBD")) << shown;
                EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
                EXPECT_LT(shown.size(), 200u);
            }
    EXPECT_TRUE(found);
}

} // namespace
