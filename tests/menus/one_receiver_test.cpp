// One press, one receiver, on the game's own scenes: a press on a pop-up (the showrooms' purchase
// questions, their no-coins panels, the classic garage's pop-ups) or on a full-screen ad over the
// menu (the splash, an interstitial) ends there, by the mouse, by touch or by the keyboard. Nothing
// behind hears it: not the buttons behind (each rebound to a recorder here), not the 3D buttons
// under it, not a component reading the raw mouse or keys. The back key closes the pop-up alone,
// and the focus goes to the pop-up's first button as it opens and back as it closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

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
#include "support/test_names.h"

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
    using GameFixture::click;
    using GameFixture::key;
    using GameFixture::scene;
    using GameFixture::seconds;
    using GameFixture::shown;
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

// The ways a pop-up is opened, each on a fresh game.
void showroomBuy(OneReceiver& t, int coins, const char* showroom) {
    ASSERT_NO_FATAL_FAILURE(t.menu(coins));
    t.click("Play");
    t.click(showroom);
    t.click("Next");
    t.click("Buy");
}
void vehiclePopUp(OneReceiver& t) {
    ASSERT_NO_FATAL_FAILURE(showroomBuy(t, 1000, "vehicle"));
}
void gunPopUp(OneReceiver& t) {
    ASSERT_NO_FATAL_FAILURE(showroomBuy(t, 1000, "Gun"));
}
void vehicleNoCoins(OneReceiver& t) {
    ASSERT_NO_FATAL_FAILURE(showroomBuy(t, 0, "vehicle"));
    t.seconds(ShowroomStock::kNoticeSeconds + 0.1); // the notice, then the panel
}
void gunNoCoins(OneReceiver& t) {
    ASSERT_NO_FATAL_FAILURE(showroomBuy(t, 0, "Gun"));
    t.seconds(ShowroomStock::kNoticeSeconds + 0.1); // the notice, then the panel
}
void garagePopUp(OneReceiver& t) {
    ASSERT_NO_FATAL_FAILURE(t.garage(3500));
    t.garageBuy();
}
void garageCoinShop(OneReceiver& t) {
    ASSERT_NO_FATAL_FAILURE(t.garage(0));
    t.garageBuy();
}

// What stands over the scene in a case, made by `open`.
struct PopUp {
    const char* name;
    void (*open)(OneReceiver&);
    const char* path; // the pop-up's entity
};
const PopUp kVehiclePopUp{"vehicle pop-up", vehiclePopUp, "/Canvas/VehiclePopUp"};
const PopUp kGunPopUp{"gun pop-up", gunPopUp, "/Canvas/GunPopUp"};
const PopUp kVehicleNoCoins{"vehicle no-coins panel", vehicleNoCoins, "/Canvas/VehicleShowroom/NoCoins"};
const PopUp kGunNoCoins{"gun no-coins panel", gunNoCoins, "/Canvas/GunShowroom/NoCoins"};
const PopUp kGaragePopUp{"garage pop-up", garagePopUp, "/Canvas/BuyPopUp"};
const PopUp kGarageCoinShop{"garage coin shop", garageCoinShop, "/Canvas/CoinShop"};

// The last step of a path ("/Canvas/BuyPopUp/Card/Close": "Close").
std::string lastStep(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A button of a pop-up, pressed one way.
struct ButtonPress {
    PopUp popUp;
    const char* button;
};

class PopUpButton : public OneReceiver, public ::testing::WithParamInterface<std::tuple<ButtonPress, Way>> {};

// Every button of every pop-up, by every way: the pop-up answers, and nothing behind hears it.
TEST_P(PopUpButton, APopUpsButtonsReachNothingBehindIt) {
    const auto& [press, way] = GetParam();
    const PopUp& over = press.popUp;
    ASSERT_NO_FATAL_FAILURE(over.open(*this));
    ASSERT_TRUE(shown(over.path));
    frames(1);
    recordBehind(scene(), scene().find(over.path));
    const std::string heading = scene().find("/Selection/Heading")
                                    ? scene().find("/Selection/Heading")->getComponent<TextMesh>()->text
                                    : "";
    pressIn(scene(), press.button, way);
    frames(2);
    EXPECT_EQ(Behind::heard(), std::vector<std::string>{});
    EXPECT_FALSE(shown(over.path)) << "each of its buttons closes it";
    if (!heading.empty()) {
        EXPECT_EQ(scene().find("/Selection/Heading")->getComponent<TextMesh>()->text, heading);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PopUps, PopUpButton,
    ::testing::Combine(::testing::Values(ButtonPress{kVehiclePopUp, "/Canvas/VehiclePopUp/Card/YES"},
                                         ButtonPress{kVehiclePopUp, "/Canvas/VehiclePopUp/Card/NO"},
                                         ButtonPress{kGunPopUp, "/Canvas/GunPopUp/Card/YES"},
                                         ButtonPress{kGunPopUp, "/Canvas/GunPopUp/Card/NO"},
                                         ButtonPress{kGunNoCoins, "/Canvas/GunShowroom/NoCoins/Card/Ok"},
                                         ButtonPress{kGunNoCoins, "/Canvas/GunShowroom/NoCoins/Card/NotNow"},
                                         ButtonPress{kGaragePopUp, "/Canvas/BuyPopUp/Card/Close"},
                                         ButtonPress{kGarageCoinShop, "/Canvas/CoinShop/Card/Close"}),
                       ::testing::Values(Way::Mouse, Way::Touch, Way::Keyboard)),
    [](const ::testing::TestParamInfo<std::tuple<ButtonPress, Way>>& info) {
        const ButtonPress& press = std::get<0>(info.param);
        const Way way = std::get<1>(info.param);
        return caseName(press.popUp.name) + "_" + lastStep(press.button) + "_" + caseName(wayName(way));
    });

// A spot beside an open pop-up: the centre of a UI element, or a 3D button's place on the screen.
struct Spot {
    const char* path;
    bool world = false;
};

struct PressBeside {
    PopUp popUp;
    Spot spot;
};

class BesideAPopUp : public OneReceiver,
                     public ::testing::WithParamInterface<std::tuple<PressBeside, Way>> {};

// A press behind an open pop-up (the top bar drawn over it, the panel and the 3D buttons under it)
// reaches nothing: the pop-up stays, and so does everything behind.
TEST_P(BesideAPopUp, PressesBesideAnOpenPopUpReachNothing) {
    const auto& [press, way] = GetParam();
    const PopUp& c = press.popUp;
    ASSERT_NO_FATAL_FAILURE(c.open(*this));
    ASSERT_TRUE(shown(c.path));
    recordBehind(scene(), scene().find(c.path));
    tap(way == Way::Mouse ? 0 : 1,
        press.spot.world ? onScreen(press.spot.path) : centre(scene(), press.spot.path));
    frames(2);
    EXPECT_EQ(Behind::heard(), std::vector<std::string>{});
    EXPECT_TRUE(shown(c.path));
}

INSTANTIATE_TEST_SUITE_P(
    PopUps, BesideAPopUp,
    ::testing::Combine(::testing::Values(PressBeside{kVehiclePopUp, {"/Canvas/TopBar/Coins"}},
                                         PressBeside{kVehiclePopUp, {"/Canvas/TopBar/BackButton"}},
                                         PressBeside{kVehiclePopUp, {"/Canvas/VehicleShowroom/Next"}},
                                         PressBeside{kVehiclePopUp, {"/Canvas/VehicleShowroom/Previous"}},
                                         PressBeside{kVehiclePopUp, {"/Canvas/VehicleShowroom/WatchAd"}},
                                         PressBeside{kGaragePopUp, {"/Selection/next", true}},
                                         PressBeside{kGaragePopUp, {"/Selection/previous", true}},
                                         PressBeside{kGaragePopUp, {"/Selection/wwq", true}},
                                         PressBeside{kGaragePopUp, {"/Canvas/TopBar/BackButton"}},
                                         PressBeside{kGaragePopUp, {"/Canvas/TopBar/Coins"}}),
                       ::testing::Values(Way::Mouse, Way::Touch)),
    [](const ::testing::TestParamInfo<std::tuple<PressBeside, Way>>& info) {
        const PressBeside& press = std::get<0>(info.param);
        const Way way = std::get<1>(info.param);
        return caseName(press.popUp.name) + "_" + caseName(lastStep(press.spot.path)) + "_" +
               caseName(wayName(way));
    });

struct AdPress {
    const char* name;
    bool splash;
    const char* button; // "" for a press held on SKIP while the ad closes itself
};

class AdButton : public OneReceiver, public ::testing::WithParamInterface<std::tuple<AdPress, Way>> {};

// The buttons of a full-screen ad over the menu (the splash's SKIP and the call to action, an
// interstitial's), by every way, and a press held on the ad as it closes by itself: the menu
// behind hears none of it, the press nor its release, and the coin shop under SKIP stays shut.
TEST_P(AdButton, AnAdsPressesEndOnTheAd) {
    const auto& [c, way] = GetParam();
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
        const std::string path = root + (std::string(c.button) == "Close" ? "/Close" : "/Card/Action");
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
}

INSTANTIATE_TEST_SUITE_P(Ads, AdButton,
                         ::testing::Combine(::testing::Values(AdPress{"splash", true, "Close"},
                                                              AdPress{"splash", true, "Action"},
                                                              AdPress{"interstitial", false, "Close"},
                                                              AdPress{"interstitial", false, "Action"},
                                                              AdPress{"splash closing itself", true, ""}),
                                            ::testing::Values(Way::Mouse, Way::Touch, Way::Keyboard)),
                         [](const ::testing::TestParamInfo<std::tuple<AdPress, Way>>& info) {
                             const AdPress& c = std::get<0>(info.param);
                             const Way way = std::get<1>(info.param);
                             return caseName(c.name) + (*c.button ? "_" + caseName(c.button) : "") + "_" +
                                    caseName(wayName(way));
                         });

struct BackKeyCase {
    PopUp popUp;
    std::vector<const char*> stays;
};

class BackKeyOnAPopUp : public OneReceiver, public ::testing::WithParamInterface<BackKeyCase> {};

// The back key on a pop-up closes it alone: the panel behind stays, and nothing behind hears the key.
TEST_P(BackKeyOnAPopUp, TheBackKeyClosesThePopUpAlone) {
    const BackKeyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.popUp.open(*this));
    ASSERT_TRUE(shown(c.popUp.path));
    const std::string sceneName = scene().name;
    Entity* ear = scene().createEntity("Ear");
    ear->addComponent<Behind>()->readsInput = true;
    key("Escape");
    frames(1);
    EXPECT_EQ(scene().name, sceneName);
    EXPECT_FALSE(shown(c.popUp.path));
    for (const char* p : c.stays)
        EXPECT_TRUE(shown(p)) << p;
    EXPECT_EQ(Behind::heard(), std::vector<std::string>{}) << "the key was the pop-up's";
    // With the pop-up gone the back key is the scene's again.
    key("Escape");
    EXPECT_TRUE(scene().name != sceneName || !shown(c.stays.front())) << "the next back key steps back";
}

INSTANTIATE_TEST_SUITE_P(
    PopUps, BackKeyOnAPopUp,
    ::testing::Values(BackKeyCase{kVehiclePopUp, {"/Canvas/VehicleShowroom", "/Showroom/Vehicles"}},
                      BackKeyCase{kGunPopUp, {"/Canvas/GunShowroom", "/Showroom/Guns"}},
                      BackKeyCase{kVehicleNoCoins, {"/Canvas/VehicleShowroom"}},
                      BackKeyCase{kGunNoCoins, {"/Canvas/GunShowroom"}},
                      BackKeyCase{kGaragePopUp, {"/Selection"}},
                      BackKeyCase{kGarageCoinShop, {"/Selection"}}),
    [](const ::testing::TestParamInfo<BackKeyCase>& info) { return caseName(info.param.popUp.name); });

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
