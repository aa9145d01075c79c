// The cross-promotion icon against a real web server on 127.0.0.1: the rotation over taps, the
// feed's shapes, this app's own entry, and every way the feed or the picture can be wrong, with the
// frames going on at full rate whatever the server does.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ads/PromoIcon.h"
#include "net/net_fixtures.h"
#include "platform/app/application.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/download.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"
#include "support/http_server.h"
#include "support/temp_folder.h"

using namespace rr;
using namespace std::chrono_literals;

namespace {

// Drives a real icon on a game loop while a local HTTP server supplies feeds and pictures. A test
// writes a feed, builds the icon with makeIcon() and turns frames with runUntil() until a download
// has landed. The outcome is then read from the picture's pixels, the text, the captured log and
// the list of opened links. The feed has to be served before the first frames run, or the icon
// fetches something else. The rotation counter and the link opener are global, so the fixture
// resets both before and after a test.
struct Game {
    int id;
    std::string name;
    std::string link;
    std::string thumb; // file name on the server; "" for the game's own "gN.png"
};

// A feed as the maker's site serves it: laid out on lines, texts wrapped in breaks.
std::string feedOf(const std::vector<Game>& games, std::optional<int> count, const std::string& server) {
    std::string x = "<?xml version=\"1.0\"?>\n<games>\n";
    // Without a count the element is left out altogether, which is not the same feed as one with a
    // count of 0.
    if (count) x += "  <count id=\"" + std::to_string(*count) + "\"/>\n";
    for (const Game& g : games) {
        // Game 2 with an empty thumb becomes "g2.png". The name is appended to the server's
        // address, so a whole address cannot be passed here.
        std::string thumb = g.thumb.empty() ? "g" + std::to_string(g.id) + ".png" : g.thumb;
        // The thumbnail address sits between line breaks and spaces. The rotation test compares it
        // without them, so the icon has to trim what it reads.
        x += "  <game id=\"" + std::to_string(g.id) + "\">\n    <promoText>" + g.name +
             "</promoText>\n    <thumbURL>\n      " + server + thumb + "\n    </thumbURL>\n    <Link>" +
             g.link + "</Link>\n  </game>\n";
    }
    return x + "</games>\n";
}

class Promo : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    void SetUp() override {
        ASSERT_TRUE(server.running()) << "python3 could not start the test server";
        Application::Control::setUrlOpener([this](const std::string& a) -> Status {
            opened.push_back(a);
            return {};
        });
        // Every game's thumbnail has its own colour: the red channel is 40 times its id.
        for (int id = 1; id <= 5; ++id)
            server.serve("g" + std::to_string(id) + ".png",
                         nettest::pngFile(4, 4, {uint8_t(40 * id), 9, 9, 255}));
    }
    void TearDown() override {
        loop.reset();
        Application::Control::setUrlOpener({});
    }

    std::string site() const { return server.url(""); }
    void serveFeed(const std::vector<Game>& games, std::optional<int> count = 3) {
        server.serve("feed.xml", feedOf(games, count, site()));
    }
    static std::vector<Game> threeGames() {
        return {{1, "Game One", "https://store.example/one", ""},
                {2, "Game Two", "https://store.example/two", ""},
                {3, "Game Three", "https://store.example/three", ""}};
    }

    // The icon as the menu has it: the canvas group on its own entity, the picture and the name below.
    PromoIcon* makeIcon(const std::string& feed = "feed.xml") {
        Entity* e = loop->scene().createEntity("PromoIcon");
        e->addComponent<CanvasGroup>();
        // These pointers follow the icon made last. A test that makes a second icon can ask
        // shownId() only about the new one.
        picture = loop->scene().createEntity("Thumb", e)->addComponent<RawImage>();
        name = loop->scene().createEntity("Name", e)->addComponent<Text>();
        auto* icon = e->addComponent<PromoIcon>();
        // A whole address is used as it stands; anything else, such as "status/404", is taken as a
        // path on the test server.
        bool whole = feed.starts_with("http://") || feed.starts_with("file:");
        // The fields are filled in after addComponent(), so the test depends on the icon not
        // reading them before a frame runs.
        icon->crossPromoXMLUrlWeb = whole ? feed : server.url(feed);
        icon->promoImage = picture;
        icon->gameName = name;
        return icon;
    }
    float alpha(PromoIcon* icon) { return icon->entity().getComponent<CanvasGroup>()->alpha; }
    // The id whose thumbnail the icon shows, 0 when it shows none.
    int shownId(PromoIcon* icon) {
        // Both checks are needed: a hidden icon may still hold a picture, and an empty picture has
        // no first byte to read.
        if (!icon->isShown() || !picture->hasPixels()) return 0;
        // The division undoes the colour: a red of 120 gives game 3. Ids up to 6 fit in the byte;
        // 7 would wrap from 280 to 24 and read as 0.
        return picture->pixels()[0] / 40;
    }

    // Runs frames (sleeping a little between them, as a real frame takes time) until `done`
    // holds or `limit` has passed; false if it never held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            auto began = std::chrono::steady_clock::now();
            // Game time moves by a fixed 1/60 s a frame, while the limit is counted in real time.
            loop->frame(1.0f / 60.0f);
            // Only the frame itself is timed, not the sleep or the check. The maximum carries over
            // from call to call until a test clears it.
            longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - began);
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // Runs until the icon is done with the network: nothing in flight, a few frames on.
    void settle() {
        // The result is dropped: if a download never ends, this gives up after 10 s and the
        // caller's own checks decide. A frame runs before the count is first read, so a download
        // begun in that frame is seen.
        runUntil([] { return downloadsInFlight() == 0; });
        // Five rounds of at least 10 ms leave time for a finished download to be handled, and for
        // a late error line to appear.
        for (int i = 0; i < 5; ++i)
            runUntil([] { return false; }, 10ms);
    }
    bool showsGame(PromoIcon* icon, int id) {
        // The wait's result is not needed, since the same question is asked again below. A game
        // that never shows costs the full 10 s.
        runUntil([&] { return shownId(icon) == id; });
        return shownId(icon) == id;
    }
    int iconErrors() const {
        int n = 0;
        // Only lines that begin with the prefix count; each adds 1 through the bool.
        for (const std::string& l : log.lines())
            n += l.starts_with("ICON ERROR: ");
        return n;
    }
    int feedRequests() const {
        int n = 0;
        // The path must match exactly, so requests for pictures are not counted.
        for (const std::string& p : server.requests())
            n += p == "/feed.xml";
        return n;
    }

    // The order of these members matters: the server's root lies inside the folder, and members
    // are destroyed in reverse, so the server goes before its files do.
    TempFolder folder{"promo"};
    TestHttpServer server{folder.path() / "www"};
    std::unique_ptr<GameLoop> loop = std::make_unique<GameLoop>();
    LogCapture log;
    std::vector<std::string> opened;
    RawImage* picture = nullptr;
    Text* name = nullptr;
    std::chrono::steady_clock::duration longestFrame{};
};

TEST_F(Promo, TheFirstFetchShowsGameOneAndEachTapOpensItsLinkAndShowsTheNext) {
    serveFeed(threeGames());
    PromoIcon* icon = makeIcon();
    EXPECT_EQ(alpha(icon), 0.0f); // hidden from the first frame until a thumbnail is there
    // With a count of 3 the fourth fetch wraps round to game 1.
    const int expected[] = {1, 2, 3, 1};
    // Entry 0 is a filler, so a game's id can be the index.
    const char* names[] = {"", "Game One", "Game Two", "Game Three"};
    const char* links[] = {"", "https://store.example/one", "https://store.example/two",
                           "https://store.example/three"};
    for (size_t i = 0; i < std::size(expected); ++i) {
        int id = expected[i];
        SCOPED_TRACE("fetch " + std::to_string(i + 1));
        ASSERT_TRUE(showsGame(icon, id));
        EXPECT_EQ(alpha(icon), 1.0f);
        EXPECT_EQ(name->text, names[id]);
        EXPECT_EQ(icon->promoText, names[id]);
        EXPECT_EQ(icon->link, links[id]);
        EXPECT_EQ(icon->thumbURL, site() + "g" + std::to_string(id) + ".png");
        // The counter holds the id now on show, not the one to come.
        EXPECT_EQ(PromoIcon::pickGame, id);
        icon->goPromoGame();
        // One tap opens exactly one link, and does so within the call, without waiting for a
        // frame.
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened.back(), links[id]);
        EXPECT_EQ(alpha(icon), 0.0f); // gone at once, back with the next game
    }
    EXPECT_TRUE(log.contains("starting thumb setting : " + site() + "g1.png"));
    EXPECT_EQ(iconErrors(), 0);
}

TEST_F(Promo, AFeedWithoutACountRotatesOverTheFirstThreeIds) {
    auto games = threeGames();
    // The fourth game is there to be left out: the default count of 3 sends the rotation from 3
    // back to 1.
    games.push_back({4, "Game Four", "https://store.example/four", ""});
    serveFeed(games, std::nullopt);
    PromoIcon* icon = makeIcon();
    for (int id : {1, 2, 3, 1}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(showsGame(icon, id));
        EXPECT_EQ(icon->countAds, 3);
        icon->goPromoGame();
    }
}

TEST_F(Promo, TheRotationCounterIsSharedByEveryIconOfTheApp) {
    serveFeed(threeGames());
    PromoIcon* first = makeIcon();
    ASSERT_TRUE(showsGame(first, 1));
    // Only the icon goes. The counter stays at 1, so the next icon starts with game 2.
    loop->scene().destroy(&first->entity());
    runUntil([] { return false; }, 20ms);
    PromoIcon* second = makeIcon(); // the next visit of the menu
    EXPECT_TRUE(showsGame(second, 2));
}

TEST_F(Promo, ThisAppsOwnEntryIsSkippedForTheNextGame) {
    auto games = threeGames();
    // Game 2 gets this app's own identifier in its link, which is what marks it as the entry to
    // skip.
    games[1].link = "https://play.google.com/store/apps/details?id=" + Application::packageIdentifier();
    serveFeed(games);
    PromoIcon* icon = makeIcon();
    ASSERT_TRUE(showsGame(icon, 1));
    icon->goPromoGame();
    ASSERT_TRUE(showsGame(icon, 3));
    EXPECT_TRUE(log.contains("ICON name matched"));
    // One fetch for game 1, one that picked game 2 and one for game 3.
    EXPECT_EQ(feedRequests(), 3); // the skip fetched the feed once more
    EXPECT_EQ(icon->link, "https://store.example/three");
}

TEST_F(Promo, AFeedOfNothingButThisAppStopsAfterOneRoundWithOneLine) {
    auto games = threeGames();
    // The links use another scheme than the test above, so the match has to rest on the identifier
    // and not on the store's address.
    for (Game& g : games)
        g.link = "market://details?id=" + Application::packageIdentifier();
    serveFeed(games);
    PromoIcon* icon = makeIcon();
    settle();
    EXPECT_FALSE(icon->isShown());
    // Ids 1, 2 and 3 are each tried once. Without that bound the skipping would fetch the feed for
    // ever.
    EXPECT_EQ(feedRequests(), 3);
    EXPECT_EQ(iconErrors(), 1);
    EXPECT_TRUE(log.contains("ICON ERROR: every game the feed offers is this one"));
    icon->goPromoGame(); // hidden: nothing opens
    EXPECT_TRUE(opened.empty());
}

TEST_F(Promo, TwoGamesWithThePickedIdEndWithTheLaterOnesFieldsAndPicture) {
    auto games = threeGames();
    // The duplicate goes in right after the first game 1 and borrows game 5's picture, so the two
    // can be told apart by colour.
    games.insert(games.begin() + 1, {1, "Game One Again", "https://store.example/again", "g5.png"});
    serveFeed(games);
    PromoIcon* icon = makeIcon();
    settle();
    // 5 is read from the colour here; the game's id is still 1.
    EXPECT_EQ(shownId(icon), 5);
    EXPECT_EQ(name->text, "Game One Again");
    EXPECT_EQ(icon->link, "https://store.example/again");
    EXPECT_TRUE(log.contains("starting thumb setting : " + site() + "g1.png"));
    EXPECT_TRUE(log.contains("starting thumb setting : " + site() + "g5.png"));
}

TEST_F(Promo, ACountLargerThanTheGamesLeavesTheIconHiddenForTheMissingIds) {
    serveFeed(threeGames(), 4);
    PromoIcon* icon = makeIcon();
    for (int id : {1, 2, 3}) {
        ASSERT_TRUE(showsGame(icon, id));
        icon->goPromoGame();
    }
    settle();
    // The counter moves on to 4 although no game has that id, and the missing game is not reported
    // as an error.
    EXPECT_EQ(PromoIcon::pickGame, 4);
    EXPECT_FALSE(icon->isShown());
    EXPECT_EQ(icon->countAds, 4);
    EXPECT_EQ(iconErrors(), 0);
}

TEST_F(Promo, ATapBeforeAnyGameIsShownDoesNothing) {
    PromoIcon* icon = makeIcon("hang");
    // Once the server has seen the request, the taps below fall while the feed is still on its
    // way.
    runUntil([&] { return !server.requests().empty(); });
    icon->goPromoGame();
    // With a link in place, only the icon being hidden can keep the tap from opening it.
    icon->link = "https://store.example/stale";
    icon->goPromoGame();
    runUntil([] { return false; }, 100ms);
    EXPECT_TRUE(opened.empty());
    // A tap on a hidden icon starts no second fetch either.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Promo, FramesGoOnAtFullRateWhileTheServerHangsOrDrips) {
    for (const char* feed : {"hang", "slow"}) {
        SCOPED_TRACE(feed);
        PromoIcon* icon = makeIcon(feed);
        // Cleared for each feed, so one feed's slowest frame is not held against the next.
        longestFrame = {};
        int frames = 0;
        runUntil([&] { return ++frames == 300; }, 20s);
        EXPECT_EQ(frames, 300);
        // A frame that waited for the server would go past this, while the bound is far above the
        // 17 ms of an ordinary frame.
        EXPECT_LT(longestFrame, 250ms);
        EXPECT_FALSE(icon->isShown());
        // The downloads are still running at this point, so what is checked after the loop is that
        // they end along with their icons.
        loop->scene().destroy(&icon->entity());
    }
    // The icons went, and their downloads with them.
    runUntil([] { return downloadsInFlight() == 0; }, 3s);
    EXPECT_EQ(downloadsInFlight(), 0u);
}

TEST_F(Promo, EveryWayTheFeedIsWrongIsOneErrorLineAndAHiddenIcon) {
    struct Case {
        std::string feed;    // the feed's address, or a file name on the server
        std::string content; // what that file holds ("" when no file is written)
        std::string error;   // what the one "ICON ERROR: " line says
    };
    // A complete and valid game body, so a case that uses it fails for the one thing wrong around
    // it.
    std::string g =
        "<promoText>A</promoText><thumbURL>" + site() + "g1.png</thumbURL><Link>https://a.example/</Link>";
    const Case cases[] = {
        {"status/404", "", "the server answered 404"},
        {"status/500", "", "the server answered 500"},
        {"http://127.0.0.1:1/feed.xml", "", "connect"},
        {"loop", "", "more than 3 redirects"},
        {"redirect?to=file:///etc/passwd", "", "redirected to a refused address"},
        {"huge", "", "larger than 256 KiB"},
        {"cut", "", "partial"},
        {"file:///etc/passwd", "", "not an http or https address"},
        {"http://127.0.0.1/a feed.xml", "", "it contains a space"},
        {"http://127.0.0.1/\"feed\".xml", "", "it contains the character \""},
        {"a.xml", "this is not XML", "the feed is not a well-formed XML document"},
        {"b.xml", "<games><game id=\"1\">", "the feed is not a well-formed XML document"},
        {"c.xml", "<html><body>Moved</body></html>", "the feed has no <games> element"},
        {"d.xml", "<games><game id=\"one\">" + g + "</game></games>",
         "has the id \"one\", not a whole number"},
        {"e.xml", "<games><game id=\"40000\">" + g + "</game></games>", "has the id \"40000\""},
        {"f.xml", "<games><game>" + g + "</game></games>", "a <game> of the feed has no id"},
        {"h.xml", "<games><count id=\"3.5\"/><game id=\"1\">" + g + "</game></games>",
         "<count> of the feed has the id"},
        {"i.xml", "<games><game id=\"1\"><promoText>A</promoText><thumbURL>x</thumbURL></game></games>",
         "the feed's game 1 lacks its Link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        // Each case starts at game 1 again, the id that the well-formed feeds here offer.
        PromoIcon::pickGame = 0;
        log.clear();
        // Cases without content use paths that the server answers by itself, or addresses that
        // lead elsewhere.
        if (!c.content.empty()) server.serve(c.feed, c.content);
        PromoIcon* icon = makeIcon(c.feed);
        ASSERT_TRUE(runUntil([&] { return iconErrors() > 0; }));
        // Checking right after the first line would miss a second one, so the count waits until
        // the network is quiet.
        settle();
        EXPECT_EQ(iconErrors(), 1);
        std::string line;
        for (const std::string& l : log.lines())
            if (l.starts_with("ICON ERROR: ")) line = l;
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
        EXPECT_FALSE(icon->isShown());
        EXPECT_EQ(alpha(icon), 0.0f);
        EXPECT_FALSE(picture->hasPixels());
        loop->scene().destroy(&icon->entity());
    }
    // Never cleared in the loop, so this covers the frames of all the cases.
    EXPECT_LT(longestFrame, 250ms);
}

TEST_F(Promo, EveryWayThePictureIsWrongIsOneErrorLineAndTheFeedStillAdvances) {
    struct Case {
        std::string thumb; // the thumbnail's address, or a file name on the server
        std::string error; // what the one "ICON ERROR: " line says; "" for none
    };
    std::string png = nettest::pngFile(40, 40);
    std::string jpg = nettest::jpegFile(40, 40);
    server.serve("words.png", "just words");
    server.serve("empty.png", "");
    server.serve("cut.png", png.substr(0, png.size() / 2));
    server.serve("cut.jpg", jpg.substr(0, jpg.size() / 2));
    server.serve("vast.png", nettest::pngHeaderClaiming(50000, 50000));
    const Case cases[] = {
        {"words.png", "the file is not a PNG or JPEG image"},
        {"empty.png", "the image file is empty"},
        {"cut.png", "the PNG file is damaged"},
        {"cut.jpg", "the JPEG file is damaged"},
        {"vast.png", "the image is 50000 x 50000 pixels, more than 2048 on a side"},
        {"huge", "larger than 4096 KiB"},
        {"huge-announced", "larger than 4096 KiB"},
        {"status/404", "the server answered 404"},
        {"status/500", "the server answered 500"},
        {"never-served.png", "the server answered 404"},
        {"loop", "more than 3 redirects"},
        {"redirect?to=ftp://127.0.0.1/g1.png", "redirected to a refused address"},
        {"http://127.0.0.1:1/g1.png", "connect"},
        {"file:///etc/hosts", "refused \"file:///etc/hosts\": not an http or https address"},
        {"ftp://127.0.0.1/g1.png", "refused \"ftp://127.0.0.1/g1.png\""},
        {"a b.png", "it contains a space"},
        {"", "refused \"\""},
        // A picture that stops part-way is as wrong as any other: the line says so.
        {"cut", "partial"},
    };
    for (const Case& c : cases) {
        const bool whole = c.thumb.empty() || c.thumb.starts_with("http:") || c.thumb.starts_with("file:") ||
                           c.thumb.starts_with("ftp:");
        const std::string thumb = whole ? c.thumb : site() + c.thumb;
        SCOPED_TRACE(thumb);
        PromoIcon::pickGame = 0;
        log.clear();
        server.serve("feed.xml", "<games><game id=\"1\"><promoText>A</promoText><thumbURL>" + thumb +
                                     "</thumbURL><Link>https://a.example/</Link></game></games>");
        PromoIcon* icon = makeIcon();
        ASSERT_TRUE(runUntil([&] { return log.contains("starting thumb setting : " + thumb); }));
        settle();
        EXPECT_FALSE(icon->isShown());
        EXPECT_EQ(alpha(icon), 0.0f);
        EXPECT_EQ(name->text, "");
        EXPECT_EQ(PromoIcon::pickGame, 1);
        if (c.error.empty()) {
            EXPECT_EQ(iconErrors(), 0);
        } else {
            EXPECT_EQ(iconErrors(), 1);
            std::string line;
            for (const std::string& l : log.lines())
                if (l.starts_with("ICON ERROR: ")) line = l;
            EXPECT_TRUE(line.starts_with("ICON ERROR: the thumbnail: ")) << line;
            EXPECT_NE(line.find(c.error), std::string::npos) << line;
        }
        loop->scene().destroy(&icon->entity());
    }
    EXPECT_LT(longestFrame, 250ms);
}

TEST_F(Promo, AGamesNameLongerThanTheIconCanShowIsCutBetweenCharacters) {
    // 200,000 characters, every 13th of four bytes, and the 39th one of them: a cut by bytes
    // would split it.
    std::string longName;
    for (int i = 0; i < 200000 / 13; ++i)
        longName += "Zombie Farm \xF0\x9F\x9A\x97";
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::string forty = "Forty characters of name, every one kept";
    ASSERT_EQ(forty.size(), PromoIcon::kMaxNameCharacters);
    std::u32string head = decodeUtf8(longName).substr(0, PromoIcon::kMaxNameCharacters - 1);
    std::string cut;
    for (char32_t cp : head)
        cut += encodeUtf8(cp);
    const Case cases[] = {
        {"Zombie Farm", "Zombie Farm"},
        {forty, forty},
        {forty + "!", "Forty characters of name, every one kep\u2026"},
        // Spaces where it is cut are dropped: the ellipsis follows the last letter.
        {"Zombie Highway: the Long Road Home          II", "Zombie Highway: the Long Road Home\u2026"},
        {longName, std::string(cut.substr(0, cut.find_last_not_of(' ') + 1)) + "\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        PromoIcon::pickGame = 0;
        serveFeed({{1, c.name, "https://store.example/one", ""}}, 1);
        PromoIcon* icon = makeIcon();
        ASSERT_TRUE(showsGame(icon, 1));
        EXPECT_EQ(name->text, c.shown);
        EXPECT_EQ(icon->promoText, c.shown);
        EXPECT_LE(decodeUtf8(name->text).size(), PromoIcon::kMaxNameCharacters);
        loop->scene().destroy(&icon->entity());
        runUntil([] { return false; }, 20ms);
    }
}

TEST_F(Promo, TheNameIsSetWhenTheShownGameChangesNotEveryFrame) {
    serveFeed(threeGames());
    PromoIcon* icon = makeIcon();
    ASSERT_TRUE(showsGame(icon, 1));
    EXPECT_EQ(name->text, "Game One");
    // Whatever else writes the label (here the test) keeps it while the game shown stays the same.
    name->text = "written over";
    runUntil([] { return false; }, 200ms);
    EXPECT_EQ(name->text, "written over");
    icon->goPromoGame();
    ASSERT_TRUE(showsGame(icon, 2));
    EXPECT_EQ(name->text, "Game Two");
}

TEST_F(Promo, WithoutANetworkTheRealFeedFailsQuietlyAndNoFrameWaits) {
    // No network, as a test run keeps it: the maker's host is never even looked up.
    keepDownloadsLocal(true);
    Entity* e = loop->scene().createEntity("PromoIcon");
    e->addComponent<CanvasGroup>();
    auto* icon = e->addComponent<PromoIcon>(); // the real support site's addresses
    EXPECT_EQ(icon->crossPromoXMLUrlWeb, "http://support.roadrotgames.com/Int_Feat_Google.xml");
    EXPECT_EQ(icon->crossPromoXMLUrlAndroid, icon->crossPromoXMLUrlWeb);
    EXPECT_EQ(icon->crossPromoXMLUrlIOS, "http://support.roadrotgames.com/Int_Feat_Apple.xml");
    runUntil([&] { return iconErrors() > 0 || icon->isShown(); }, 20s);
    EXPECT_EQ(iconErrors(), 1);
    EXPECT_TRUE(log.contains("ICON ERROR: not fetched: this run keeps to this machine's own addresses"));
    EXPECT_LT(longestFrame, 250ms);
}

} // namespace
