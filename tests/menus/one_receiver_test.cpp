// One press, one receiver, on the game's own scenes: a press on a pop-up (the showrooms' purchase
// questions, their no-coins panels, the classic garage's pop-ups) or on a full-screen ad over the
// menu (the splash, an interstitial) ends there, by the mouse, by touch or by the keyboard. Nothing
// behind hears it: not the buttons behind (each rebound to a recorder here), not the 3D buttons
// under it, not a component reading the raw mouse or keys. The back key closes the pop-up alone,
// and the focus goes to the pop-up's first button as it opens and back as it closes.
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsManager.h"
#include "menus/Gunselection.h"
#include "menus/Playerselection.h"
#include "menus/ShowroomStock.h"
#include "menus/buyPopUPForGun.h"
#include "menus/buyPopUPForVehicles.h"
#include "menus/carSelection.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/splash_ad.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus.h"
#include "platform/ui/pop_up.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_mesh.h"
#include "support/game_fixture.h"

using namespace rr;

// Stands behind a pop-up or an ad and writes down whatever reaches it: the clicks of the buttons
// rebound to it, taps on its collider, and the raw mouse and back key that a component
// reading them (the garage's 3D buttons, a panel's back steps) would act on. (The focus's keys are
// the UI's own; no component reads them.)
class Behind : public ComponentOf<Behind> {
    RR_COMPONENT(Behind)
  public:
    static std::vector<std::string>& heard() {
        static std::vector<std::string> h;
        return h;
    }
    bool readsInput = false;
    void Named(const std::string& name) { heard().push_back("click " + name); }
    void onMouseDown() override { heard().push_back("tap " + entity().name); }
    void update() override {
        if (!readsInput) return;
        if (Input::getMouseButtonDown(0)) heard().push_back("mouse down");
        if (Input::getMouseButtonUp(0)) heard().push_back("mouse up");
        if (Input::getKeyDown("Escape")) heard().push_back("Escape down");
        if (Input::getKeyUp("Escape")) heard().push_back("Escape up");
    }
};

void Behind::describe(Describe<Behind>& d) {
    d.op("Named", &Behind::Named);
}
RR_REGISTER_COMPONENT(Behind)

namespace {

enum class Way { Mouse, Touch, Keyboard };
const char* wayName(Way w) {
    return w == Way::Mouse ? "mouse" : w == Way::Touch ? "touch" : "keyboard";
}

// What stands over the scene in a case, made by `open`, and which of its buttons to press.
struct Over {
    const char* name;
    std::function<void()> open;
    const char* popUp = nullptr; // the pop-up's entity; null for an ad
    std::vector<const char*> buttons;
};

class OneReceiver : public GameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        // A player who has started the game before: the splash shows.
        store->setInt(HouseAdsSdk::kStartsKey, 1);
        Canvas::setScreenSize(1280, 720);
        Behind::heard().clear();
    }

  public: // the cases' steps call these
    using GameFixture::scene;
    using GameFixture::seconds;
    bool shown(Scene& s, const std::string& path) {
        Entity* e = s.find(path);
        EXPECT_NE(e, nullptr) << path;
        return e && e->activeInHierarchy();
    }
    bool shown(const std::string& path) { return shown(scene(), path); }
    void click(const std::string& name) {
        ASSERT_TRUE(Button::clickByName(scene(), name)) << "no active button \"" << name << "\"";
        frames(1);
    }
    Vec3 centre(Scene& s, const std::string& path) {
        Rect r = s.find(path)->getComponent<RectTransform>()->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2, 0};
    }
    Vec3 onScreen(const char* path) {
        Camera* cam = scene().find("/Camera")->getComponent<Camera>();
        return cam->worldToScreenPoint(scene().find(path)->position(), 1280, 720);
    }
    void tap(int pointer, Vec3 at) {
        frames(1, [&] { Input::Feed::pointerDown(pointer, at.x, at.y); });
        frames(1, [&] { Input::Feed::pointerUp(pointer, at.x, at.y); });
    }
    void key(const char* k) {
        frames(1, [k] { Input::Feed::keyDown(k); });
        frames(1, [k] { Input::Feed::keyUp(k); });
    }

    // The menu with its showrooms, or the garage, ready for a pop-up.
    void menu(int coins) {
        store->setInt("TotalCoins", coins);
        ASSERT_TRUE(load("Mainmenu"));
        frames(1);
    }
    void garage(int coins) {
        store->setInt("TotalCoins", coins);
        ASSERT_TRUE(load("Garage"));
        frames(2);
        for (const char* b : {"/Selection/next", "/Selection/next"})
            tap(0, onScreen(b));
    }
    void garageBuy() { tap(0, onScreen("/Selection/Buy/buycar")); }

    // Everything of `s` not under `keep` records what reaches it: each button is rebound to a
    // recorder, each 3D button of the garage gets one for taps, and one reads the raw input.
    void recordBehind(Scene& s, const Entity* keep) {
        Entity* ear = s.createEntity("Ear");
        auto* raw = ear->addComponent<Behind>();
        raw->readsInput = true;
        const std::vector<Button*> buttons = Button::enabledButtons(s); // a copy: rebinding may reorder
        for (Button* b : buttons) {
            bool kept = false;
            for (const Entity* e = &b->entity(); e && !kept; e = e->parent())
                kept = e == keep;
            if (kept) continue;
            const std::string name = b->boundName();
            b->target = raw;
            b->operation = "Named";
            b->argument = name;
        }
        for (const char* button : {"next", "previous", "Buy/play", "Buy/buycar", "wwq"})
            if (Entity* e = s.find(std::string("/Selection/") + button)) e->addComponent<Behind>();
    }

    // Presses the button at `path` of `s` the way asked: the keyboard shows the focus with a first
    // Return, moves it with Tab to the button, and presses it with Return.
    void pressIn(Scene& s, const std::string& path, Way way) {
        if (way != Way::Keyboard) {
            tap(way == Way::Mouse ? 0 : 1, centre(s, path));
            return;
        }
        key("Return");
        for (int i = 0; i < 8 && Focus::current() != s.find(path)->getComponent<Button>(); ++i)
            key("Tab");
        ASSERT_EQ(Focus::current(), s.find(path)->getComponent<Button>()) << path << " takes no focus";
        key("Return");
    }

    static HouseAd testAd() {
        HouseAd ad;
        ad.name = "Test";
        ad.headline = "A TEST AD";
        ad.action = "FIND OUT MORE";
        ad.link = "https://example.org/more";
        return ad;
    }
};

// Every button of every pop-up, by every way: the pop-up answers, and nothing behind hears it.
TEST_F(OneReceiver, APopUpsButtonsReachNothingBehindIt) {
    const std::vector<Over> overs = {
        {"vehicle pop-up",
         [&] {
             ASSERT_NO_FATAL_FAILURE(menu(1000));
             click("Play");
             click("vehicle");
             click("Next");
             click("Buy");
         },
         "/Canvas/VehiclePopUp",
         {"/Canvas/VehiclePopUp/Card/YES", "/Canvas/VehiclePopUp/Card/NO"}},
        {"gun pop-up",
         [&] {
             ASSERT_NO_FATAL_FAILURE(menu(1000));
             click("Play");
             click("Gun");
             click("Next");
             click("Buy");
         },
         "/Canvas/GunPopUp",
         {"/Canvas/GunPopUp/Card/YES", "/Canvas/GunPopUp/Card/NO"}},
        {"no-coins panel",
         [&] {
             ASSERT_NO_FATAL_FAILURE(menu(0));
             click("Play");
             click("Gun");
             click("Next");
             click("Buy");
             seconds(ShowroomStock::kNoticeSeconds + 0.1); // the notice, then the panel
         },
         "/Canvas/GunShowroom/NoCoins",
         {"/Canvas/GunShowroom/NoCoins/Card/Ok", "/Canvas/GunShowroom/NoCoins/Card/NotNow"}},
        {"garage pop-up",
         [&] {
             ASSERT_NO_FATAL_FAILURE(garage(3500));
             garageBuy();
         },
         "/Canvas/BuyPopUp",
         {"/Canvas/BuyPopUp/Card/Close"}},
        {"garage coin shop",
         [&] {
             ASSERT_NO_FATAL_FAILURE(garage(0));
             garageBuy();
         },
         "/Canvas/CoinShop",
         {"/Canvas/CoinShop/Card/Close"}},
    };
    for (const Over& over : overs)
        for (const char* button : over.buttons)
            for (Way way : {Way::Mouse, Way::Touch, Way::Keyboard}) {
                SCOPED_TRACE(std::string(over.name) + ", " + button + ", " + wayName(way));
                SetUp();
                over.open();
                ASSERT_TRUE(shown(over.popUp));
                frames(1);
                recordBehind(scene(), scene().find(over.popUp));
                const std::string heading =
                    scene().find("/Selection/Heading")
                        ? scene().find("/Selection/Heading")->getComponent<TextMesh>()->text
                        : "";
                pressIn(scene(), button, way);
                frames(2);
                EXPECT_EQ(Behind::heard(), std::vector<std::string>{});
                EXPECT_FALSE(shown(over.popUp)) << "each of its buttons closes it";
                if (!heading.empty()) {
                    EXPECT_EQ(scene().find("/Selection/Heading")->getComponent<TextMesh>()->text, heading);
                }
                TearDown();
            }
}

// A press behind an open pop-up (the top bar drawn over it, the panel and the 3D buttons under it)
// reaches nothing: the pop-up stays, and so does everything behind.
TEST_F(OneReceiver, PressesBesideAnOpenPopUpReachNothing) {
    struct Case {
        const char* name;
        std::function<void(OneReceiver&)> open;
        const char* popUp;
        std::vector<std::function<Vec3(OneReceiver&)>> spots;
    };
    auto ui = [](const char* path) { return [path](OneReceiver& t) { return t.centre(t.scene(), path); }; };
    auto world = [](const char* path) { return [path](OneReceiver& t) { return t.onScreen(path); }; };
    const std::vector<Case> cases = {
        {"vehicle pop-up",
         [](OneReceiver& t) {
             t.menu(1000);
             t.click("Play");
             t.click("vehicle");
             t.click("Next");
             t.click("Buy");
         },
         "/Canvas/VehiclePopUp",
         {ui("/Canvas/TopBar/Coins"), ui("/Canvas/TopBar/BackButton"), ui("/Canvas/VehicleShowroom/Next"),
          ui("/Canvas/VehicleShowroom/Previous"), ui("/Canvas/VehicleShowroom/WatchAd")}},
        {"garage pop-up",
         [](OneReceiver& t) {
             t.garage(3500);
             t.garageBuy();
         },
         "/Canvas/BuyPopUp",
         {world("/Selection/next"), world("/Selection/previous"), world("/Selection/wwq"),
          ui("/Canvas/TopBar/BackButton"), ui("/Canvas/TopBar/Coins")}},
    };
    for (const Case& c : cases)
        for (size_t spot = 0; spot < c.spots.size(); ++spot)
            for (Way way : {Way::Mouse, Way::Touch}) {
                SCOPED_TRACE(std::string(c.name) + ", spot " + std::to_string(spot) + ", " + wayName(way));
                SetUp();
                c.open(*this);
                ASSERT_TRUE(shown(c.popUp));
                recordBehind(scene(), scene().find(c.popUp));
                tap(way == Way::Mouse ? 0 : 1, c.spots[spot](*this));
                frames(2);
                EXPECT_EQ(Behind::heard(), std::vector<std::string>{});
                EXPECT_TRUE(shown(c.popUp));
                TearDown();
            }
}

// The buttons of a full-screen ad over the menu (the splash's SKIP and the call to action, an
// interstitial's), by every way, and a press held on the ad as it closes by itself: the menu
// behind hears none of it, the press nor its release, and the coin shop under SKIP stays shut.
TEST_F(OneReceiver, AnAdsPressesEndOnTheAd) {
    struct Case {
        const char* name;
        bool splash;
        const char* button; // "" for a press held on SKIP while the ad closes itself
    };
    const std::vector<Case> cases = {{"splash", true, "Close"},
                                     {"splash", true, "Action"},
                                     {"interstitial", false, "Close"},
                                     {"interstitial", false, "Action"},
                                     {"splash closing itself", true, ""}};
    for (const Case& c : cases)
        for (Way way : {Way::Mouse, Way::Touch, Way::Keyboard}) {
            SCOPED_TRACE(std::string(c.name) + ", " + c.button + ", " + wayName(way));
            SetUp();
            adsOn();
            ASSERT_NO_FATAL_FAILURE(menu(300));
            recordBehind(scene(), nullptr);
            if (c.splash) {
                AdsManager::Instance()->ShowSplashAd();
            } else {
                AdOverlay::FullScreen ad;
                ad.ad = testAd();
                AdOverlay::present(ad, {});
            }
            ASSERT_TRUE(AdOverlay::covering());
            seconds(SplashAdSdk::kSkipAfter + 0.2);
            Scene& overlay = AdOverlay::scene();
            const std::string root = "/FullScreenAd";
            if (*c.button) {
                const std::string path =
                    root + (std::string(c.button) == "Close" ? "/Close" : "/Card/Action");
                pressIn(overlay, path, way);
                if (std::string(c.button) == "Action") {
                    EXPECT_TRUE(AdOverlay::covering()) << "the call to action leaves the ad up";
                    AdOverlay::clickByName("CloseAd");
                }
            } else {
                // Held from before the ad closes itself, let go over the coin display after.
                const Vec3 at = centre(overlay, root + "/Close");
                const int pointer = way == Way::Touch ? 1 : 0;
                if (way == Way::Keyboard)
                    frames(1, [] { Input::Feed::keyDown("Escape"); });
                else
                    frames(1, [&] { Input::Feed::pointerDown(pointer, at.x, at.y); });
                until([] { return !AdOverlay::covering(); });
                frames(2);
                const Vec3 coins = centre(scene(), "/Canvas/TopBar/Coins");
                if (way == Way::Keyboard)
                    frames(1, [] { Input::Feed::keyUp("Escape"); });
                else
                    frames(1, [&] { Input::Feed::pointerUp(pointer, coins.x, coins.y); });
            }
            frames(3);
            EXPECT_FALSE(AdOverlay::covering());
            EXPECT_EQ(Behind::heard(), std::vector<std::string>{});
            EXPECT_TRUE(shown("/Canvas/MainPanel"));
            TearDown();
        }
}

// The back key on a pop-up closes it alone: the panel behind stays, and nothing behind hears the key.
TEST_F(OneReceiver, TheBackKeyClosesThePopUpAlone) {
    struct Case {
        const char* name;
        std::function<void(OneReceiver&)> open;
        const char* popUp;
        std::vector<const char*> stays;
    };
    const std::vector<Case> cases = {
        {"vehicle pop-up",
         [](OneReceiver& t) {
             t.menu(1000);
             t.click("Play");
             t.click("vehicle");
             t.click("Next");
             t.click("Buy");
         },
         "/Canvas/VehiclePopUp",
         {"/Canvas/VehicleShowroom", "/Showroom/Vehicles"}},
        {"gun pop-up",
         [](OneReceiver& t) {
             t.menu(1000);
             t.click("Play");
             t.click("Gun");
             t.click("Next");
             t.click("Buy");
         },
         "/Canvas/GunPopUp",
         {"/Canvas/GunShowroom", "/Showroom/Guns"}},
        {"vehicle no-coins panel",
         [](OneReceiver& t) {
             t.menu(0);
             t.click("Play");
             t.click("vehicle");
             t.click("Next");
             t.click("Buy");
             t.seconds(ShowroomStock::kNoticeSeconds + 0.1); // the notice, then the panel
         },
         "/Canvas/VehicleShowroom/NoCoins",
         {"/Canvas/VehicleShowroom"}},
        {"gun no-coins panel",
         [](OneReceiver& t) {
             t.menu(0);
             t.click("Play");
             t.click("Gun");
             t.click("Next");
             t.click("Buy");
             t.seconds(ShowroomStock::kNoticeSeconds + 0.1); // the notice, then the panel
         },
         "/Canvas/GunShowroom/NoCoins",
         {"/Canvas/GunShowroom"}},
        {"garage pop-up",
         [](OneReceiver& t) {
             t.garage(3500);
             t.garageBuy();
         },
         "/Canvas/BuyPopUp",
         {"/Selection"}},
        {"garage coin shop",
         [](OneReceiver& t) {
             t.garage(0);
             t.garageBuy();
         },
         "/Canvas/CoinShop",
         {"/Selection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.open(*this);
        ASSERT_TRUE(shown(c.popUp));
        const std::string sceneName = scene().name;
        Entity* ear = scene().createEntity("Ear");
        ear->addComponent<Behind>()->readsInput = true;
        key("Escape");
        frames(1);
        EXPECT_EQ(scene().name, sceneName);
        EXPECT_FALSE(shown(c.popUp));
        for (const char* p : c.stays)
            EXPECT_TRUE(shown(p)) << p;
        EXPECT_EQ(Behind::heard(), std::vector<std::string>{}) << "the key was the pop-up's";
        // With the pop-up gone the back key is the scene's again.
        key("Escape");
        EXPECT_TRUE(scene().name != sceneName || !shown(c.stays.front())) << "the next back key steps back";
        TearDown();
    }
}

// A pop-up takes the focus to its first button as it opens, keeps it among its own buttons, and
// gives it back to the button it came from as it closes.
TEST_F(OneReceiver, APopUpHasTheFocusWhileItIsOpen) {
    ASSERT_NO_FATAL_FAILURE(menu(1000));
    click("Play");
    click("vehicle");
    click("Next");
    Button* buy = scene().find("/Canvas/VehicleShowroom/Buy")->getComponent<Button>();
    Focus::set(buy);
    key("Return"); // shows the ring on Buy
    ASSERT_EQ(Focus::current(), buy);
    key("Return");
    ASSERT_TRUE(shown("/Canvas/VehiclePopUp"));
    frames(1);
    Button* yes = scene().find("/Canvas/VehiclePopUp/Card/YES")->getComponent<Button>();
    Button* no = scene().find("/Canvas/VehiclePopUp/Card/NO")->getComponent<Button>();
    EXPECT_EQ(Focus::current(), yes) << "the pop-up's first button";
    const std::vector<Button*> reachable = Focus::focusable(scene());
    EXPECT_EQ(reachable, (std::vector<Button*>{yes, no})) << "nothing behind it takes the focus";
    for (const char* k : {"Tab", "Tab", "Up", "Down", "Left"}) {
        key(k);
        EXPECT_TRUE(Focus::current() == yes || Focus::current() == no) << k;
    }
    Focus::set(no);
    key("Return");
    EXPECT_FALSE(shown("/Canvas/VehiclePopUp"));
    frames(1);
    EXPECT_EQ(Focus::current(), buy) << "back where it was";
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom"));
    EXPECT_FALSE(shown("/Canvas/CoinShop")) << "no Return went to the coin display";
}

} // namespace
