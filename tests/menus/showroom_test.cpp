// The showrooms, the nitrous store and the coin shop on the game's own menu scene: buying, choosing,
// the rewarded payout, the upgrades, what a purchase changes in the next run, and a damaged store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ads/AdsManager.h"
#include "gameplay/GameController.h"
#include "hud/Zub_IngameUiControl.h"
#include "menus/Gunselection.h"
#include "menus/Playerselection.h"
#include "menus/buyPopUPForGun.h"
#include "menus/buyPopUPForVehicles.h"
#include "menus/gunInfo.h"
#include "platform/app/application.h"
#include "platform/app/dump.h"
#include "platform/scene/scene_data.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

using namespace rr;

namespace {

// Plays the shops of the menu scene through their buttons: a test fills the store, loads the menu,
// browses, buys or leaves, and then compares the coins and purchase keys in the store with the
// labels and panels on screen. The store is what links the parts, since vehicles and guns share
// their purchase keys and a run reads the chosen items, upgrades and guns from it when it loads.
// The showroom positions and pop-up prices live in statics that outlast a scene, so the fixture
// resets them for each case. A second, smaller fixture loads scenes written as JSON, to check how
// components react to their data without the full menu.
const char* const kVehicleShowroom = "/Canvas/VehicleShowroom";
const char* const kGunShowroom = "/Canvas/GunShowroom";

class Showrooms : public GameFixture {
  protected:
    // Tests with a table of cases call SetUp() and TearDown() by hand around each case, so
    // whatever one case could leave to the next has to be reset here.
    void SetUp() override {
        GameFixture::SetUp();
        // The showroom positions live for the app's whole run; every test starts a fresh app.
        Playerselection::vehicleIndex = 0;
        Gunselection::GunIndex = 0;
        buyPopUPForVehicles::PlayerCost = 0;
        buyPopUPForGun::PlayerCost = 0;
    }
    // The coins are stored before the scene loads, so the wallet starts with them. TotalCoins is
    // overwritten on each call, even with 0; other keys a test has prepared stay as they are.
    void menu(int coins = 0) {
        store->setInt("TotalCoins", coins);
        load("Mainmenu");
        frames(1);
    }
    void click(const std::string& name) {
        ASSERT_TRUE(Button::clickByName(scene(), name)) << "no active button \"" << name << "\"";
        frames(1);
    }
    // Goes by way of Play and so starts from the main panel. Once back on the equipment panel, the
    // tests press "vehicle" or "Gun" by itself.
    void openVehicles() {
        click("Play");
        click("vehicle");
    }
    void openGuns() {
        click("Play");
        click("Gun");
    }
    // Counts the parents too: a button inside a closed showroom is not shown, whatever its own
    // switch says. A wrong path is reported as a failure instead of passing for hidden.
    bool shown(const std::string& path) {
        Entity* e = scene().find(path);
        EXPECT_NE(e, nullptr) << path;
        return e && e->activeInHierarchy();
    }
    // A missing entity is reported and reads as an empty text, so the test goes on to its other
    // checks.
    std::string text(const std::string& path) {
        Entity* e = scene().find(path);
        EXPECT_NE(e, nullptr) << path;
        return e ? e->getComponent<Text>()->text : "";
    }
    std::string name(const char* showroom) { return text(std::string(showroom) + "/Card/Name"); }
    std::string price(const char* showroom) { return text(std::string(showroom) + "/Card/Price/Amount"); }
    // Reads the store, while wallet() reads the label in the top bar. A purchase has to reach
    // both, so tests compare the two separately.
    int coins() { return store->getInt("TotalCoins", 0); }
    std::string wallet() { return text("/Canvas/TopBar/Coins/Count"); }
};

TEST_F(Showrooms, BrowsingShowsEachItemsTextsAndButtonsAndStoresOnlyWhatIsOwned) {
    struct Case {
        const char* showroom;
        std::vector<const char*> presses;
        const char* name;
        const char* price;
        bool buyShown;
    };
    // Browsing wraps around six items: "Previous" from item 0 lands on item 5, and twice from gun
    // 0 on gun 4. The trailing spaces belong to the price texts and are compared with them.
    for (const Case& c : {
             Case{kVehicleShowroom, {"Next"}, "Miltry car  ::   Speed 90km/h", "1000 ", true},
             Case{kVehicleShowroom, {"Next", "Next"}, "Max Rig  ::   Speed 110km/h", "3000 ", true},
             Case{
                 kVehicleShowroom, {"Next", "Previous"}, "vintage cutlass ::   Speed 80km/h", "FREE ", false},
             Case{kVehicleShowroom, {"Previous"}, "Name : FFF", "7000 ", true},
             Case{
                 kVehicleShowroom, {"Previous", "Next"}, "vintage cutlass ::   Speed 80km/h", "FREE ", false},
             Case{kGunShowroom, {"Next"}, "Refill Gun", "1000 ", true},
             Case{kGunShowroom, {"Next", "Next", "Next"}, "Name : DDD", "4000 ", true},
             Case{kGunShowroom, {"Previous", "Previous"}, "Name : EEE", "5000 ", true},
         }) {
        SCOPED_TRACE(std::string(c.showroom) + " " + c.name);
        // Also puts the positions back to 0; otherwise each case would begin where the one before
        // it stopped browsing.
        SetUp();
        menu();
        c.showroom == kVehicleShowroom ? openVehicles() : openGuns();
        for (const char* p : c.presses)
            click(p);
        EXPECT_EQ(text(std::string(c.showroom) + "/Title"), "Select Player ");
        EXPECT_EQ(name(c.showroom), c.name);
        EXPECT_EQ(price(c.showroom), c.price);
        // Exactly one of the two buttons is shown: Buy for an item not yet owned, Select for an
        // owned or free one.
        EXPECT_EQ(shown(std::string(c.showroom) + "/Buy"), c.buyShown);
        EXPECT_EQ(shown(std::string(c.showroom) + "/Select"), !c.buyShown);
        // Nothing was bought, so the stored choice stays at item 0, whichever item was looked at
        // last.
        EXPECT_EQ(store->getInt("VehicleIndex", 0), 0);
        EXPECT_EQ(store->getInt("gunindex", 0), 0);
        TearDown();
    }
}

TEST_F(Showrooms, AShowroomOpensOnTheItemItLastShowedInAnEarlierVisit) {
    struct Case {
        int vehicleIndex, gunIndex;
        bool ownTwo;
        const char* vehicleName;
        const char* gunName;
        int storedVehicle, storedGun;
    };
    // The first case returns to items not owned, which are shown but not stored. In the second,
    // owning number 2 covers vehicle and gun alike. The third has positions out of range: 9 opens
    // on vehicle 0 and -4 on gun 5, like stepping off either end.
    for (Case c : {Case{2, 1, false, "Max Rig  ::   Speed 110km/h", "Refill Gun", 0, 0},
                   Case{2, 2, true, "Max Rig  ::   Speed 110km/h", "Sniper Gun", 2, 2},
                   Case{9, -4, false, "vintage cutlass ::   Speed 80km/h", "Name : FFF", 0, 0}}) {
        SCOPED_TRACE(c.vehicleIndex);
        SetUp();
        if (c.ownTwo) store->setInt("isPlayer2Purchased", 1);
        // What a visit before the last run left behind: the positions outlive the menu scene.
        Playerselection::vehicleIndex = c.vehicleIndex;
        Gunselection::GunIndex = c.gunIndex;
        menu();
        openVehicles();
        EXPECT_EQ(name(kVehicleShowroom), c.vehicleName);
        // Position 9 shows the free vehicle 0, so Buy is expected only for vehicle 2 while it is
        // not owned.
        EXPECT_EQ(shown(std::string(kVehicleShowroom) + "/Buy"), !c.ownTwo && c.vehicleIndex == 2);
        // Select is there only for an owned item; otherwise the back key leads out. Both ways end
        // on the equipment panel, where "Gun" is pressed next.
        if (shown(std::string(kVehicleShowroom) + "/Select")) {
            click("Select");
        } else {
            frames(1, [] { Input::Feed::keyDown("Escape"); });
            frames(1, [] { Input::Feed::keyUp("Escape"); });
        }
        EXPECT_EQ(store->getInt("VehicleIndex", 0), c.storedVehicle) << "only the vehicle in view is chosen";
        click("Gun");
        EXPECT_EQ(name(kGunShowroom), c.gunName);
        EXPECT_EQ(store->getInt("gunindex", 0), c.storedGun);
        TearDown();
    }
}

TEST_F(Showrooms, TheShownVehicleTurnsOnTheShowcaseAndGunOneShowsItsInfo) {
    menu();
    openVehicles();
    click("Next");
    EXPECT_TRUE(shown("/Showroom/Vehicles/Showcase/Vehicle1"));
    EXPECT_FALSE(shown("/Showroom/Vehicles/Showcase/Vehicle0"));
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Card/Lines/Nitrous1"));
    EXPECT_FALSE(shown("/Garage/Turntable/Stored")) << "the stored vehicle makes way for the showroom's";
    Entity* showcase = scene().find("/Showroom/Vehicles/Showcase");
    float before = showcase->eulerAngles().y;
    seconds(1);
    // Adding 360 before fmod() keeps the difference positive when the angle passes from 360 to 0
    // within the second: from 350 to 4 is -346, and plus 360 that is 14.
    float turned = std::fmod(showcase->eulerAngles().y - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 14, 1) << "carRotationSpeed degrees a second";

    // Back to the free vehicle 0 first, because vehicle 1 is not owned and offers no Select.
    click("Previous");
    click("Select");
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    EXPECT_TRUE(shown("/Garage/Turntable/Stored"));
    click("Gun");
    click("Next");
    EXPECT_TRUE(shown("/Showroom/Guns/Gun1"));
    // The info lines are numbered from 1 and the guns from 0, so gun 1 goes with s2.
    EXPECT_TRUE(shown("/Canvas/GunShowroom/Card/Lines/s2"));
    EXPECT_FALSE(shown("/Canvas/GunShowroom/Card/Lines/s1"));
}

TEST_F(Showrooms, BuyingVehicleOneChargesItUnlocksGunOneAndTheNextRunDrivesItWithItsBoosts) {
    menu(5000);
    // Upgrade keys count from 1 and vehicles from 0, so Nitrous2 belongs to vehicle 1. It is
    // written before the run loads, which is where it takes effect.
    store->setInt("Nitrous2", 2);
    openVehicles();
    click("Next");
    click("Buy");
    EXPECT_TRUE(shown("/Canvas/VehiclePopUp"));
    EXPECT_TRUE(shown(kVehicleShowroom)) << "the showroom stays behind a cheap vehicle's pop-up";
    // Buy hands the price of the shown vehicle to the pop-up through this static.
    EXPECT_EQ(buyPopUPForVehicles::PlayerCost, 1000);
    click("YES");
    EXPECT_EQ(coins(), 4000);
    EXPECT_EQ(wallet(), "4000");
    EXPECT_EQ(store->getInt("isPlayer1Purchased", 0), 1);
    EXPECT_FALSE(shown("/Canvas/VehiclePopUp"));
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Select"));
    EXPECT_FALSE(shown("/Canvas/VehicleShowroom/Buy"));
    EXPECT_EQ(price(kVehicleShowroom), "1000 ") << "the texts wait for the next showing";
    // Buying is not choosing: the stored vehicle changes only with the Select below.
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 0);

    click("Select");
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 1);
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    EXPECT_TRUE(shown("/Garage/Turntable/Stored/Choice1"));

    click("Gun");
    click("Next");
    EXPECT_EQ(price(kGunShowroom), "UnLocked ") << "owning vehicle 1 is owning gun 1";
    // Showing an owned gun is enough to store it; no Select has been pressed here.
    EXPECT_EQ(store->getInt("gunindex", 0), 1);

    load("GamePlay");
    frames(2);
    ASSERT_NE(GameController::Static.get(), nullptr);
    EXPECT_EQ(GameController::Static->playerobject->name, "Vehicle1");
    // Two bought upgrades plus the three boosts vehicle 1 brings itself. Vehicle 0 brings two, as
    // the test of the damaged store shows.
    EXPECT_EQ(Zub_IngameUiControl::Static->inGameNitrousCount, 2 + 3);
}

TEST_F(Showrooms, ADearVehicleClearsTheStageForItsPopUpAndCostsWhatItShows) {
    menu(7000);
    openVehicles();
    click("Previous");
    EXPECT_EQ(price(kVehicleShowroom), "7000 ");
    click("Buy");
    // Unlike for vehicle 1, the showroom gives way to the pop-up, while the vehicle itself stays
    // on its stage.
    EXPECT_FALSE(shown(kVehicleShowroom));
    EXPECT_TRUE(shown("/Showroom/Vehicles/Showcase/Vehicle5"));
    click("YES");
    EXPECT_EQ(coins(), 0) << "vehicle 5 is sold for the 7000 it shows";
    EXPECT_EQ(store->getInt("isPlayer5Purchased", 0), 1);
    EXPECT_TRUE(shown(kVehicleShowroom));
    // One step away and back, because the texts are set when an item is shown, and only this
    // second showing can read "UnLocked".
    click("Next");
    click("Previous");
    EXPECT_EQ(price(kVehicleShowroom), "UnLocked ");
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 0) << "vehicles 3 to 5 are never the selection";
}

TEST_F(Showrooms, ShortOfCoinsBuyShowsTheNoticeForOneSecondAndChangesNothing) {
    struct Case {
        const char* showroom;
        int presses; // "Next" presses from item 0
        int coins;
        bool logs;
    };
    // Each case is exactly one coin short: 999 of 1000, 2999 of 3000, 6999 of 7000. Only vehicle 1
    // writes the log line.
    for (Case c : {Case{kVehicleShowroom, 1, 999, true}, Case{kVehicleShowroom, 2, 2999, false},
                   Case{kGunShowroom, 2, 2999, false}, Case{kGunShowroom, 5, 6999, false}}) {
        SCOPED_TRACE(std::string(c.showroom) + " " + std::to_string(c.presses));
        SetUp();
        menu(c.coins);
        c.showroom == kVehicleShowroom ? openVehicles() : openGuns();
        for (int i = 0; i < c.presses; ++i)
            click("Next");
        // Capturing starts after the browsing, so only what Buy itself logs is counted.
        LogCapture log;
        click("Buy");
        std::string notice = std::string(c.showroom) + "/NotHAveCoins";
        EXPECT_TRUE(shown(notice));
        EXPECT_EQ(log.contains("Not Have Coins"), c.logs);
        EXPECT_FALSE(shown("/Canvas/VehiclePopUp"));
        EXPECT_FALSE(shown("/Canvas/GunPopUp"));
        // The two waits close in on one second: after 0.9 the notice must still be up, and 0.15
        // later it must be gone.
        seconds(0.9);
        EXPECT_TRUE(shown(notice));
        seconds(0.15);
        EXPECT_FALSE(shown(notice));
        EXPECT_EQ(coins(), c.coins);
        // Asks for the key rather than its value: a refused purchase must not even write a 0. Item
        // 0 is free, so the keys start at 1, and vehicles and guns share them.
        for (int n = 1; n <= 5; ++n)
            EXPECT_FALSE(store->hasKey("isPlayer" + std::to_string(n) + "Purchased"));
        // After the notice the no-coins panel offers the coin shop.
        std::string panel = std::string(c.showroom) + "/NoCoins";
        EXPECT_TRUE(shown(panel));
        // The two panels spell their button differently, and the name has to match exactly.
        click(c.showroom == kVehicleShowroom ? "ok" : "Ok");
        EXPECT_TRUE(shown("/Canvas/CoinShop"));
        EXPECT_FALSE(shown(c.showroom));
        EXPECT_FALSE(shown(panel));
        TearDown();
    }
}

TEST_F(Showrooms, LeavingAShowroomDuringItsNoticeLeavesNoNoCoinsPanelBehind) {
    menu(0);
    openVehicles();
    click("Next");
    click("Buy");
    // The key comes within the notice's one second, so its end is still pending when the showroom
    // closes. The 1.2 seconds below carry the test past that end.
    frames(1, [] { Input::Feed::keyDown("Escape"); });
    frames(1, [] { Input::Feed::keyUp("Escape"); });
    seconds(1.2);
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    // A panel inside a closed showroom never counts as shown, so the showroom is opened again to
    // see whether the notice left one switched on.
    click("vehicle");
    EXPECT_FALSE(shown("/Canvas/VehicleShowroom/NoCoins"));
    EXPECT_FALSE(shown("/Canvas/VehicleShowroom/NotHAveCoins"));
}

TEST_F(Showrooms, ARewardPaysFiftyOnceWhileTheShowroomIsOpenAndThePriceCheckSeesIt) {
    menu(950);
    // Raises the event a finished rewarded video would raise. With no showroom open there is no
    // subscriber, and the coins stay.
    AdsManager::OnRewardedVideoCompleted.raise();
    frames(1);
    EXPECT_EQ(coins(), 950) << "no showroom open, nobody pays";
    openVehicles();
    click("Next");
    click("WatchAd");
    EXPECT_EQ(coins(), 950) << "no rewarded ad is ready, so the button pays nothing";
    // The same event with the showroom open: 950 + 50 = 1000, exactly the price of vehicle 1. No
    // frame runs before the checks, so the store, the label and TotalCoins have to be updated
    // within raise().
    AdsManager::OnRewardedVideoCompleted.raise();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(wallet(), "1000");
    EXPECT_EQ(TotalCoins::Static->totalCoins, 1000) << "the wallet follows the payout at once";
    click("Buy");
    EXPECT_TRUE(shown("/Canvas/VehiclePopUp"));
    click("YES");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store->getInt("isPlayer1Purchased", 0), 1);
    // Select closes the showroom, which must also end its subscription; a subscriber left over
    // would pay another 50.
    click("Select");
    AdsManager::OnRewardedVideoCompleted.raise();
    EXPECT_EQ(coins(), 0) << "the closed showroom is no longer subscribed";
}

TEST_F(Showrooms, APurchaseChecksTheStoredTotalAtTheMomentOfBuying) {
    menu(1000);
    openVehicles();
    click("Next");
    click("Buy");
    // The total drops while the pop-up is open (a wiped store, a second device's sync).
    store->setInt("TotalCoins", 400);
    click("YES");
    EXPECT_EQ(coins(), 400) << "never below zero";
    EXPECT_EQ(store->getInt("isPlayer1Purchased", 0), 0);
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Buy"));
    EXPECT_FALSE(shown("/Canvas/VehiclePopUp"));
    // The refused purchase also brings the label up to date with the store, from 1000 to 400.
    EXPECT_EQ(wallet(), "400");
}

TEST_F(Showrooms, BuyingAGunUnlocksItsVehicleAndNoReturnsWithoutBuying) {
    menu(3500);
    openGuns();
    click("Next");
    click("Next");
    EXPECT_EQ(name(kGunShowroom), "Sniper Gun");
    click("Buy");
    EXPECT_FALSE(shown(kGunShowroom)) << "the gun showroom always clears the stage for its pop-up";
    click("NO");
    EXPECT_EQ(coins(), 3500);
    EXPECT_TRUE(shown(kGunShowroom));
    // NO must leave the showroom on the same gun, since Buy is pressed again without browsing:
    // 3500 - 3000 leaves 500.
    click("Buy");
    click("YES");
    EXPECT_EQ(coins(), 500);
    click("Select");
    EXPECT_EQ(store->getInt("gunindex", 0), 2);
    click("vehicle");
    click("Next");
    click("Next");
    EXPECT_EQ(price(kVehicleShowroom), "UnLocked ");
    // Gun and vehicle share the purchase key, so vehicle 2 counts as owned, and showing it is
    // enough to store it as the choice.
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 2);
}

TEST_F(Showrooms, TheRoofGunsOfTheTurntableAndTheRunWearTheChosenGun) {
    // Only the index is stored, with no purchase: the models on the roof follow the chosen gun
    // without asking who owns it.
    store->setInt("gunindex", 2);
    menu();
    EXPECT_TRUE(shown("/Garage/Turntable/Stored/Choice0/Spin/Guns/GunFrontLeft/Look2"));
    EXPECT_FALSE(shown("/Garage/Turntable/Stored/Choice0/Spin/Guns/GunFrontLeft/Look0"));
    load("GamePlay");
    frames(2);
    Entity* car = GameController::Static->playerobject.get();
    ASSERT_NE(car, nullptr);
    for (const char* mount : {"GunFrontLeft", "GunBackLeft", "GunFrontRight", "GunBackRight"}) {
        std::string guns = std::string("Guns/") + mount + "/Look";
        // activeSelf() asks for each model's own switch, so the result does not depend on whether
        // a parent is active. Exactly one of the three looks may be on at each mount.
        EXPECT_TRUE(car->findChild(guns + "2")->activeSelf()) << mount;
        EXPECT_FALSE(car->findChild(guns + "0")->activeSelf()) << mount;
        EXPECT_FALSE(car->findChild(guns + "1")->activeSelf()) << mount;
    }
}

TEST_F(Showrooms, NitrousUpgradesCostOneHundredMoreEachUpToFour) {
    struct Case {
        const char* button;
        const char* row;
        const char* count;
        const char* priceText; // before the first press
        const char* prefix;    // of the price texts
    };
    // The price label of the second line carries a leading space, both at the start and after each
    // press, so the prefix is part of the expected text.
    for (Case c : {Case{"Nitrous1", "Nitrous1", "Nitrous1", "100", ""},
                   Case{"Nitrous2", "Nitrous2", "Nitrous2", " 100", " "},
                   Case{"Nitrous3", "Nitrous3", "Nitrous3", "100", ""}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        menu(1200);
        click("Store");
        std::string row = std::string("/Canvas/StorePanel/Rows/") + c.row;
        EXPECT_EQ(text(row + "/Buy/Price"), c.priceText);
        // The prices rise from 100 to 400: 1200 - 100 = 1100, - 200 = 900, - 300 = 600, - 400 =
        // 200. The fifth press meets a full line and costs nothing.
        const int after[] = {1100, 900, 600, 200, 200};
        for (int press = 0; press < 5; ++press) {
            click(c.button);
            EXPECT_EQ(coins(), after[press]) << "press " << press + 1;
            int count = std::min(press + 1, 4);
            EXPECT_EQ(store->getInt(c.count, 0), count);
            // The label shows the price of the next upgrade, and a full line of four reads 500
            // although it sells nothing more.
            EXPECT_EQ(text(row + "/Buy/Price"), c.prefix + std::to_string(100 * (count + 1)));
            for (int m = 0; m < 4; ++m)
                EXPECT_EQ(shown(row + "/Pips/Marker" + std::to_string(m)), m < count) << m;
        }
        // 200 coins would not pay the 500 on the label, so a hidden notice shows that the full
        // line is noticed before the coins are counted.
        EXPECT_FALSE(shown("/Canvas/StorePanel/NotEnough")) << "a full line shows no notice";
        TearDown();
    }
}

TEST_F(Showrooms, AnUpgradeShortOfCoinsShowsTheNoticeAndTheMarkersFollowTheStoreAtStart) {
    store->setInt("Nitrous3", 2);
    // Count and price are separate keys and have to fit together: after two upgrades the next
    // costs 300.
    store->setInt("Nitrous3Cost", 300);
    menu(150);
    click("Store");
    // Markers count from 0, so two stored upgrades light Marker0 and Marker1, before any press in
    // the store.
    EXPECT_TRUE(shown("/Canvas/StorePanel/Rows/Nitrous3/Pips/Marker1"));
    EXPECT_FALSE(shown("/Canvas/StorePanel/Rows/Nitrous3/Pips/Marker2"));
    click("Nitrous1");
    EXPECT_EQ(coins(), 50);
    // The first press took 100 of the 150 coins. The second upgrade costs 200, so 50 are too few
    // and neither the coins nor the count may move.
    click("Nitrous1");
    EXPECT_TRUE(shown("/Canvas/StorePanel/NotEnough"));
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(store->getInt("Nitrous1", 0), 1);
    seconds(1.1);
    EXPECT_FALSE(shown("/Canvas/StorePanel/NotEnough"));
}

TEST_F(Showrooms, TheStoresWipeKeyWorksOnlyForDevelopers) {
    for (bool dev : {false, true}) {
        SetUp();
        Application::Control::setDevMode(dev);
        store->setInt("Nitrous1", 3);
        menu(500);
        click("Store");
        frames(2, [] { Input::Feed::keyDown("D"); });
        // hasKey() tells a wiped key from one set to 0. The same key press must leave a player's
        // store whole and empty a developer's.
        EXPECT_EQ(store->hasKey("Nitrous1"), !dev) << (dev ? "developer" : "player");
        EXPECT_EQ(store->hasKey("TotalCoins"), !dev);
        TearDown();
    }
}

TEST_F(Showrooms, TheCoinShopSellsNothingAndLeadsBackToTheMenu) {
    menu(300);
    click("Play");
    click("BuyCoins");
    EXPECT_TRUE(shown("/Canvas/CoinShop"));
    EXPECT_FALSE(shown("/Canvas/EquipmentPanel"));
    for (int i = 1; i <= 3; ++i) {
        // A new capture for each button, so the line of an earlier press cannot satisfy the check.
        LogCapture log;
        click("Buy" + std::to_string(i));
        EXPECT_TRUE(log.contains("button" + std::to_string(i) + " is Clicked"));
        EXPECT_EQ(coins(), 300);
    }
    click("Back");
    EXPECT_TRUE(shown("/Canvas/MainPanel"));
    EXPECT_FALSE(shown("/Canvas/CoinShop"));
}

TEST_F(Showrooms, TheBackKeyStepsOutOfEveryShopPanel) {
    struct Case {
        const char* name;
        std::vector<const char*> clicks;
        const char* after;
    };
    // With 1000 coins the first item after "Next" is just affordable, so its Buy opens the pop-up.
    // The last case goes on to gun 3, which costs 4000, so its Buy leads to the notice and then to
    // the no-coins panel.
    for (const Case& c :
         {Case{"store", {"Store"}, "/Canvas/MainPanel"}, Case{"coin shop", {"BuyCoins"}, "/Canvas/MainPanel"},
          Case{"vehicle showroom", {"Play", "vehicle"}, "/Canvas/EquipmentPanel"},
          Case{"gun showroom", {"Play", "Gun"}, "/Canvas/EquipmentPanel"},
          Case{"vehicle pop-up", {"Play", "vehicle", "Next", "Buy"}, "/Canvas/EquipmentPanel"},
          Case{"gun pop-up", {"Play", "Gun", "Next", "Buy"}, "/Canvas/EquipmentPanel"},
          Case{"no-coins panel", {"Play", "Gun", "Next", "Next", "Next", "Buy"}, "/Canvas/EquipmentPanel"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        menu(1000);
        for (const char* b : c.clicks)
            click(b);
        seconds(1.1); // any notice has gone
        frames(1, [] { Input::Feed::keyDown("Escape"); });
        frames(1, [] { Input::Feed::keyUp("Escape"); });
        EXPECT_TRUE(shown(c.after));
        // One press leaves the whole shop, even from a pop-up or panel inside it. The stages with
        // the models are checked too, or a vehicle could stay standing behind the equipment panel.
        for (const char* p :
             {"/Canvas/StorePanel", "/Canvas/CoinShop", kVehicleShowroom, kGunShowroom,
              "/Canvas/VehicleShowroom/NoCoins", "/Canvas/GunShowroom/NoCoins", "/Canvas/VehiclePopUp",
              "/Canvas/GunPopUp", "/Showroom/Vehicles", "/Showroom/Guns"})
            EXPECT_FALSE(shown(p)) << p;
        EXPECT_FALSE(Application::quitRequested());
        TearDown();
    }
}

TEST_F(Showrooms, ADamagedStoreReadsAsTheNearestSensibleValuesOnceInTheLog) {
    struct Case {
        const char* key;
        int value;
        int vehicle, gun, upgrades0;
        const char* logged;
    };
    // An upgrade count goes to the nearer end of 0 to 4, so 9 becomes 4. A chosen item has no such
    // nearest value: 7 falls back to 0, the free one.
    for (Case c :
         {Case{"Nitrous1", 9, 0, 0, 4, "Stored \"Nitrous1\" = 9 is out of range; using 4"},
          Case{"Nitrous1", -2, 0, 0, 0, "Stored \"Nitrous1\" = -2 is out of range; using 0"},
          Case{"gunindex", -3, 0, 0, 0, "Stored \"gunindex\" = -3 is out of range; using 0"},
          Case{"VehicleIndex", 7, 0, 0, 0, "Stored \"VehicleIndex\" = 7 is out of range; using 0"}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        SetUp();
        store->setInt(c.key, c.value);
        // Capturing begins before the first read, since the warning is given then and not when the
        // value is stored.
        LogCapture log;
        EXPECT_EQ(StoredKeys::selectedVehicle(), c.vehicle);
        EXPECT_EQ(StoredKeys::selectedGun(), c.gun);
        EXPECT_EQ(StoredKeys::nitrousUpgrades(0), c.upgrades0);
        // The second read has to return the same value without another line in the log.
        EXPECT_EQ(StoredKeys::nitrousUpgrades(0), c.upgrades0);
        EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), c.logged), 1) << "said once";
        // The store and the run take it in their stride.
        menu(1000);
        click("Store");
        click("Nitrous1");
        load("GamePlay");
        frames(2);
        // The upgrades are read again because the press above may have bought one: a count of 0
        // can become 1 and give 2 + 1 = 3, while a full 4 stays and gives 6.
        EXPECT_EQ(Zub_IngameUiControl::Static->inGameNitrousCount, 2 + StoredKeys::nitrousUpgrades(0));
        TearDown();
    }
}

TEST_F(Showrooms, ANitrousPriceThatIsNoPriceChargesWhatTheCountMakesIt) {
    store->setInt("Nitrous1", 2);
    // Two upgrades are owned, so the count makes the next price 100 x (2 + 1) = 300. A charge of
    // -500 would have added coins instead.
    store->setInt("Nitrous1Cost", -500);
    menu(1000);
    click("Store");
    EXPECT_EQ(text("/Canvas/StorePanel/Rows/Nitrous1/Buy/Price"), "300") << "shown as charged";
    LogCapture log;
    click("Nitrous1");
    EXPECT_TRUE(log.contains("Stored \"Nitrous1Cost\" = -500 is no price; charging 300"));
    EXPECT_EQ(coins(), 700) << "the third upgrade costs 300";
    // The purchase also replaces the bad price: the key now holds 400, which fits three upgrades.
    EXPECT_EQ(store->getInt("Nitrous1Cost", 0), 400);
}

TEST_F(Showrooms, GunInfoRevealsItsTipsOneCallAtATime) {
    menu();
    openGuns();
    auto* info = scene().find("/Canvas/GunShowroom/Tips")->getComponent<gunInfo>();
    ASSERT_NE(info, nullptr);
    // One row per call, one column per tip. Each call adds a tip and hides none, and the fourth
    // finds all three shown and leaves them so.
    const bool expected[4][3] = {
        {true, false, false}, {true, true, false}, {true, true, true}, {true, true, true}};
    for (int call = 0; call < 4; ++call) {
        click("GunInfoFunction");
        EXPECT_EQ(info->a, call + 1);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(shown("/Canvas/GunShowroom/Tips/S" + std::to_string(s + 1)), expected[call][s])
                << "call " << call + 1 << ", S" << s + 1;
    }
}

TEST_F(Showrooms, TheShowroomStaticsAreInTheDump) {
    menu(5000);
    openVehicles();
    click("Next");
    click("Buy");
    // Taken while the pop-up is open. Each static appears under its class and field name, and the
    // gun side still has the zeros from SetUp(), so the two showrooms do not share their values.
    nlohmann::json d = snapshot(scene());
    EXPECT_EQ(d["statics"]["Playerselection.vehicleIndex"], 1);
    EXPECT_EQ(d["statics"]["Gunselection.GunIndex"], 0);
    EXPECT_EQ(d["statics"]["buyPopUPForVehicles.PlayerCost"], 1000);
    EXPECT_EQ(d["statics"]["buyPopUPForGun.PlayerCost"], 0);
}

// A bare setup with a store in memory and a loop but no menu: each test writes the few entities it
// needs and loads them.
class ShowroomData : public ::testing::Test {
  protected:
    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        loop = std::make_unique<GameLoop>();
    }
    // The loop goes first, while the store is still current. Clearing the pointer afterwards keeps
    // a later test from finding a store that is gone.
    void TearDown() override {
        loop.reset();
        StoredSettings::setCurrent(nullptr);
    }
    // Puts the given entities into a scene beside an entity "A", which serves as a valid target
    // for references, and loads it into the loop. The result holds one error per line; an empty
    // string means the scene loaded without errors.
    std::string errors(const std::string& entities) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the loader opens it.
        std::ofstream(dir.path() / "T.json") << R"({"entities": [{"name": "A"}, )" << entities << "]}";
        SceneLoadResult r = loadSceneFile(loop->scene(), dir.path() / "T.json");
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }
    TempFolder dir{"rr-showrooms"};
    std::unique_ptr<StoredSettings> store;
    std::unique_ptr<GameLoop> loop;
};

TEST_F(ShowroomData, SelectAndBackLeaveTheStagesAsEachShowroomSays) {
    struct Case {
        const char* component;
        const char* button;
        bool vehiclesAfter, gunsAfter;
    };
    const char* vehicles = R"({"type": "Playerselection", "vehicleSelectionMenu": "/Menu",
        "currentequpmentmenu": "/Eq", "vehicleMeshObjectParent": "/V", "gunMeshObjectParent": "/G",
        "playerModels": "/V", "vehicleMeshObjs": ["/V/M0"], "Nitrous": ["/V/N0"]})";
    const char* guns = R"({"type": "Gunselection", "GunSelectionMenu": "/Menu", "currentequpmentmenu": "/Eq",
        "vehicleMeshObjectParent": "/V", "gunMeshObjectParent": "/G", "GunMeshObjs": ["/G/M0"]})";
    // The one exception in the table is Select in the gun showroom, which leaves both stages on.
    // The vehicle showroom clears them with either button, and Back clears them in both.
    for (Case c : {Case{vehicles, "Select", false, false}, Case{vehicles, "Back", false, false},
                   Case{guns, "Select", true, true}, Case{guns, "Back", false, false}}) {
        // The first ten characters are the JSON up to the type's name; cutting them off lets the
        // trace start with that name.
        SCOPED_TRACE(std::string(c.component).substr(10, 16) + c.button);
        SetUp();
        std::string all = errors(std::string(R"({"name": "Menu", "components": [)") + c.component +
                                 R"(]}, {"name": "Eq", "active": false},
            {"name": "V", "children": [{"name": "M0"}, {"name": "N0"}]}, {"name": "G", "children": [{"name": "M0"}]})");
        ASSERT_EQ(all, "");
        loop->frame(1.0f / 60, {});
        Scene& scene = loop->scene();
        // Both stages are switched on by hand after the first frame, so what is found later is the
        // work of the button and not of the start of the scene.
        scene.find("/V")->setActive(true);
        scene.find("/G")->setActive(true);
        Entity* menu = scene.find("/Menu");
        // Each case gives the menu entity only one of the two components, so one of these lookups
        // finds nothing and is passed over.
        if (auto* v = menu->getComponent<Playerselection>()) v->OnButtonClick(c.button);
        if (auto* g = menu->getComponent<Gunselection>()) g->OnButtonClick(c.button);
        EXPECT_FALSE(menu->activeSelf());
        EXPECT_TRUE(scene.find("/Eq")->activeSelf());
        EXPECT_EQ(scene.find("/V")->activeSelf(), c.vehiclesAfter);
        EXPECT_EQ(scene.find("/G")->activeSelf(), c.gunsAfter);
    }
}

TEST_F(ShowroomData, ArraysShorterThanTheShopsNeedAreSceneErrors) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Each component breaks one rule of length: one marker instead of four, one display for three
    // vehicles, no gun models, two looks where each mount needs three. The references in the
    // arrays point to "/A", which exists, so the number of entries is what is wrong with them.
    for (Case c :
         {Case{R"({"type": "StoreMenu", "Nitrous1": ["/A", "/A", "/A", "/A"], "Nitrous2": ["/A"],
                            "Nitrous3": ["/A", "/A", "/A", "/A"]})",
               "Nitrous2 needs a marker for each of the 4 upgrades"},
          Case{R"({"type": "Playerselection", "vehicleMeshObjs": ["/A", "/A", "/A"], "Nitrous": ["/A"]})",
               "Nitrous needs a display for each of the 3 vehicles of vehicleMeshObjs"},
          Case{R"({"type": "Gunselection"})", "GunMeshObjs"},
          Case{R"({"type": "carGunModels", "looks": ["/A", "/A"]})",
               "looks needs one model of each of the 3 guns per mount"}}) {
        SCOPED_TRACE(c.message);
        SetUp();
        std::string all = errors(std::string(R"({"name": "S", "components": [)") + c.component + "]}");
        // Looks for the message inside the whole text, because a component this incomplete may
        // report other errors beside it.
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

} // namespace
