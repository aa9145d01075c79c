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
#include "menus/ShowroomStock.h"
#include "menus/buyPopUPForGun.h"
#include "menus/buyPopUPForVehicles.h"
#include "menus/gunInfo.h"
#include "platform/app/application.h"
#include "platform/app/dump.h"
#include "platform/scene/scene_data.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

using namespace rr;

namespace {

// Tests tell the two showrooms apart by comparing these pointers, not the characters behind them,
// so a case has to name the constant itself. A case that spelled the same path out as a literal
// could be taken for a gun case.
const char* const kVehicleShowroom = "/Canvas/VehicleShowroom";
const char* const kGunShowroom = "/Canvas/GunShowroom";

// Shared steps for the tests that run on the real menu scene. The helpers press the same buttons a
// player would, so each test starts from the main panel and reaches a showroom through the
// equipment panel.
class Showrooms : public GameFixture {
  protected:
    // The coins go into the store before the scene loads, so the menu starts with them, and any
    // TotalCoins a test stored earlier is overwritten. A failed ASSERT in here leaves only this
    // helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void menu(int coins = 0) {
        store->setInt("TotalCoins", coins);
        ASSERT_TRUE(load("Mainmenu"));
        frames(1);
    }
    void openVehicles() {
        click("Play");
        click("vehicle");
    }
    void openGuns() {
        click("Play");
        click("Gun");
    }
    // A missing entity is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The empty string then lets the test go on to its own comparison with the
    // path already in the output.
    std::string text(const std::string& path) {
        Entity* e = scene().find(path);
        EXPECT_NE(e, nullptr) << path;
        return e ? e->getComponent<Text>()->text : "";
    }
    std::string name(const char* showroom) { return text(std::string(showroom) + "/Card/Name"); }
    std::string price(const char* showroom) { return text(std::string(showroom) + "/Card/Price/Amount"); }
    // This reads the stored total, while wallet() reads the label in the top bar. Tests check both
    // where the label has to follow the store.
    int coins() { return store->getInt("TotalCoins", 0); }
    std::string wallet() { return text("/Canvas/TopBar/Coins/Count"); }
};

// One walk through a showroom: the presses made after it opens on item 0, and what the page should
// then read. buyShown settles two checks, since Buy and Select are expected to be opposites.
struct ShowroomBrowsingCase {
    const char* showroom;
    std::vector<const char*> presses;
    const char* name;
    const char* price;
    bool buyShown;
};

class ShowroomBrowsing : public Showrooms, public ::testing::WithParamInterface<ShowroomBrowsingCase> {};

TEST_P(ShowroomBrowsing, BrowsingShowsEachItemsTextsAndButtonsAndStoresOnlyWhatIsOwned) {
    const ShowroomBrowsingCase& c = GetParam();
    SCOPED_TRACE(std::string(c.showroom) + " " + c.name);
    ASSERT_NO_FATAL_FAILURE(menu());
    c.showroom == kVehicleShowroom ? openVehicles() : openGuns();
    for (const char* p : c.presses)
        click(p);
    // Both showrooms carry the same title. Texts are compared whole, so the trailing spaces here,
    // in "FREE " and in "1000 " are part of what is expected.
    EXPECT_EQ(text(std::string(c.showroom) + "/Title"), "Select Player ");
    EXPECT_EQ(name(c.showroom), c.name);
    EXPECT_EQ(price(c.showroom), c.price);
    EXPECT_EQ(shown(std::string(c.showroom) + "/Buy"), c.buyShown);
    EXPECT_EQ(shown(std::string(c.showroom) + "/Select"), !c.buyShown);
    // With 0 as the default, a missing key and a stored 0 read alike. That lets the cases that
    // browse back onto the free item 0 pass whether or not doing so writes it, while a locked item
    // that got stored as 1 or 2 would fail.
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 0);
    EXPECT_EQ(store->getInt("gunindex", 0), 0);
}

// The walks cover both ends of a ring of three. "Previous" from item 0 lands on item 2, the one
// for 3000, three times "Next" comes back to item 0, and two times "Previous" in the gun showroom
// goes 0, 2, 1 and ends on the gun for 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowroomBrowsing,
    ::testing::Values(
        ShowroomBrowsingCase{kVehicleShowroom, {"Next"}, "Miltry car  ::   Speed 90km/h", "1000 ", true},
        ShowroomBrowsingCase{
            kVehicleShowroom, {"Next", "Next"}, "Max Rig  ::   Speed 110km/h", "3000 ", true},
        ShowroomBrowsingCase{
            kVehicleShowroom, {"Next", "Previous"}, "vintage cutlass ::   Speed 80km/h", "FREE ", false},
        ShowroomBrowsingCase{kVehicleShowroom, {"Previous"}, "Max Rig  ::   Speed 110km/h", "3000 ", true},
        ShowroomBrowsingCase{
            kVehicleShowroom, {"Previous", "Next"}, "vintage cutlass ::   Speed 80km/h", "FREE ", false},
        ShowroomBrowsingCase{
            kVehicleShowroom, {"Next", "Next", "Next"}, "vintage cutlass ::   Speed 80km/h", "FREE ", false},
        ShowroomBrowsingCase{kGunShowroom, {"Next"}, "Refill Gun", "1000 ", true},
        ShowroomBrowsingCase{kGunShowroom, {"Next", "Next", "Next"}, "Shot Gun", "FREE ", false},
        ShowroomBrowsingCase{kGunShowroom, {"Previous", "Previous"}, "Refill Gun", "1000 ", true}));

struct ShowroomOpeningCase {
    const char* label;
    int storedVehicle, storedGun; // -1: none stored
    int leftVehicle, leftGun;     // the positions an earlier visit left behind
    const char* vehicleName;
    const char* gunName;
    const char* leaveBy;
};

class ShowroomOpening : public Showrooms, public ::testing::WithParamInterface<ShowroomOpeningCase> {};

// Items 1 and 2 are marked as bought first, so a stored choice of either is one the player owns
// and the page can open on it without the question of a locked item.
TEST_P(ShowroomOpening, AShowroomOpensOnTheStoredSelectionAndOpeningAndLeavingChangesNothing) {
    const ShowroomOpeningCase& c = GetParam();
    SCOPED_TRACE(c.label);
    store->setInt("isPlayer1Purchased", 1);
    store->setInt("isPlayer2Purchased", 1);
    if (c.storedVehicle != -1) store->setInt("VehicleIndex", c.storedVehicle);
    if (c.storedGun != -1) store->setInt("gunindex", c.storedGun);
    // The positions are static and outlive a closed showroom, so the test plants them by hand. In
    // each case they differ from the item expected on the page, which means a showroom that merely
    // kept its old position would fail.
    Playerselection::vehicleIndex = c.leftVehicle;
    Gunselection::GunIndex = c.leftGun;
    ASSERT_NO_FATAL_FAILURE(menu());
    // The key goes down in one frame and up in the next, so a following call is a fresh press and
    // not the same one still held.
    auto leave = [&] {
        if (std::string(c.leaveBy) == "Escape") {
            frames(1, [] { Input::Feed::keyDown("Escape"); });
            frames(1, [] { Input::Feed::keyUp("Escape"); });
        } else {
            click(c.leaveBy);
        }
    };
    // The second round starts from whatever positions the first one left. Each round leaves three
    // times: the vehicle showroom, the gun showroom, and then the equipment panel, which leads to
    // the main panel.
    for (int visit = 0; visit < 2; ++visit) {
        openVehicles();
        EXPECT_EQ(name(kVehicleShowroom), c.vehicleName);
        leave();
        EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
        click("Gun");
        EXPECT_EQ(name(kGunShowroom), c.gunName);
        leave();
        leave();
        EXPECT_TRUE(shown("/Canvas/MainPanel")) << "visit " << visit;
    }
    // The default of -1 matches the marker for nothing stored, so that case also proves that no
    // key was created. The damaged values 7 and -4 must likewise still be there, although the
    // pages opened on item 0.
    EXPECT_EQ(store->getInt("VehicleIndex", -1), c.storedVehicle) << "opening chooses nothing";
    EXPECT_EQ(store->getInt("gunindex", -1), c.storedGun);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowroomOpening,
    ::testing::Values(ShowroomOpeningCase{"owned two, left at zero", 2, 1, 0, 0,
                                          "Max Rig  ::   Speed 110km/h", "Refill Gun", "Escape"},
                      ShowroomOpeningCase{"owned two, left at one", 2, 2, 1, 1, "Max Rig  ::   Speed 110km/h",
                                          "Sniper Gun", "BackButton"},
                      ShowroomOpeningCase{"nothing stored", -1, -1, 2, 2, "vintage cutlass ::   Speed 80km/h",
                                          "Shot Gun", "Escape"},
                      ShowroomOpeningCase{"a damaged selection", 7, -4, 1, 1,
                                          "vintage cutlass ::   Speed 80km/h", "Shot Gun", "BackButton"}));

TEST_F(Showrooms, TheStoredItemIsShownWithItsModelAndInfoAndBrowsingFromItStillChooses) {
    store->setInt("isPlayer1Purchased", 1);
    store->setInt("VehicleIndex", 1);
    store->setInt("gunindex", 1);
    ASSERT_NO_FATAL_FAILURE(menu());
    openVehicles();
    EXPECT_TRUE(shown("/Showroom/Vehicles/Showcase/Vehicle1"));
    EXPECT_FALSE(shown("/Showroom/Vehicles/Showcase/Vehicle0"));
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Card/Lines/Nitrous1"));
    EXPECT_EQ(price(kVehicleShowroom), "UnLocked ");
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Select"));
    // Item 0 is free and therefore owned, so stepping from 1 to 0 writes 0 to the store without a
    // press on Select. The gun half below shows the other side: gun 2 is locked, and stepping onto
    // it leaves the stored 1 alone.
    click("Previous");
    EXPECT_EQ(store->getInt("VehicleIndex", -1), 0) << "showing a vehicle you own picks it";
    click("Select");
    click("Gun");
    EXPECT_TRUE(shown("/Showroom/Guns/Gun1"));
    EXPECT_FALSE(shown("/Showroom/Guns/Gun0"));
    // The info lines are numbered from 1 and the guns from 0, so gun 1 goes with s2.
    EXPECT_TRUE(shown("/Canvas/GunShowroom/Card/Lines/s2"));
    EXPECT_FALSE(shown("/Canvas/GunShowroom/Card/Lines/s1"));
    click("Next");
    EXPECT_EQ(store->getInt("gunindex", -1), 1) << "a locked gun leaves the choice as it was";
}

TEST_F(Showrooms, TheShownVehicleTurnsOnTheShowcaseAndGunOneShowsItsInfo) {
    ASSERT_NO_FATAL_FAILURE(menu());
    openVehicles();
    click("Next");
    EXPECT_TRUE(shown("/Showroom/Vehicles/Showcase/Vehicle1"));
    EXPECT_FALSE(shown("/Showroom/Vehicles/Showcase/Vehicle0"));
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Card/Lines/Nitrous1"));
    EXPECT_FALSE(shown("/Garage/Turntable/Stored")) << "the stored vehicle makes way for the showroom's";
    Entity* showcase = scene().find("/Showroom/Vehicles/Showcase");
    float before = showcase->eulerAngles().y;
    seconds(1);
    // The added 360 keeps the difference positive when the angle wraps. From 355 to 9 the sum is
    // -346 + 360 = 14, and from 10 to 24 it is 374, which fmod brings back to 14.
    float turned = std::fmod(showcase->eulerAngles().y - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 14, 1) << "carRotationSpeed degrees a second";

    // Item 1 is still locked and its page offers Buy in place of Select, so the test steps back to
    // the free item 0 before leaving by Select.
    click("Previous");
    click("Select");
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    EXPECT_TRUE(shown("/Garage/Turntable/Stored"));
    click("Gun");
    click("Next");
    EXPECT_TRUE(shown("/Showroom/Guns/Gun1"));
    EXPECT_TRUE(shown("/Canvas/GunShowroom/Card/Lines/s2"));
    EXPECT_FALSE(shown("/Canvas/GunShowroom/Card/Lines/s1"));
}

TEST_F(Showrooms, BuyingVehicleOneChargesItUnlocksGunOneAndTheNextRunDrivesItWithItsBoosts) {
    ASSERT_NO_FATAL_FAILURE(menu(5000));
    // The upgrade lines count from 1 and the vehicles from 0, so Nitrous2 is the line of vehicle
    // 1. It is stored here so that the run at the end has upgrades to add to the vehicle's own
    // boosts.
    store->setInt("Nitrous2", 2);
    openVehicles();
    click("Next");
    click("Buy");
    EXPECT_TRUE(shown("/Canvas/VehiclePopUp"));
    EXPECT_TRUE(shown(kVehicleShowroom)) << "the showroom stays behind a cheap vehicle's pop-up";
    // The cost is a static that pressing Buy fills in, and it is the amount the pop-up charges on
    // "YES": 5000 - 1000 leaves the 4000 checked below.
    EXPECT_EQ(buyPopUPForVehicles::PlayerCost, 1000);
    click("YES");
    EXPECT_EQ(coins(), 4000);
    EXPECT_EQ(wallet(), "4000");
    EXPECT_EQ(store->getInt("isPlayer1Purchased", 0), 1);
    EXPECT_FALSE(shown("/Canvas/VehiclePopUp"));
    EXPECT_TRUE(shown("/Canvas/VehicleShowroom/Select"));
    EXPECT_FALSE(shown("/Canvas/VehicleShowroom/Buy"));
    EXPECT_EQ(price(kVehicleShowroom), "UnLocked ") << "the page reads as owned at once";
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 1) << "what is bought is chosen";

    click("Select");
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 1);
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    EXPECT_TRUE(shown("/Garage/Turntable/Stored/Choice1"));

    // A vehicle and the gun of the same number share one purchase flag, isPlayer1Purchased here.
    // Browsing to the gun therefore finds it owned, and showing an owned item stores it as the
    // choice.
    click("Gun");
    click("Next");
    EXPECT_EQ(price(kGunShowroom), "UnLocked ") << "owning vehicle 1 is owning gun 1";
    EXPECT_EQ(store->getInt("gunindex", 0), 1);

    // The run is loaded over the same store, so it has to pick up the vehicle and the upgrades
    // from what the menu wrote there.
    ASSERT_TRUE(load("GamePlay"));
    frames(2);
    ASSERT_NE(GameController::Static.get(), nullptr);
    EXPECT_EQ(GameController::Static->playerobject->name, "Vehicle1");
    // The 2 is the stored Nitrous2 count and the 3 belongs to vehicle 1, which makes 5. Vehicle 0
    // begins with 2 instead, as the check at the end of DamagedStore shows.
    EXPECT_EQ(Zub_IngameUiControl::Static->inGameNitrousCount, 2 + 3);
}

// Lets one test body drive either shop. position and cost point at the static members of the
// showroom and its pop-up, so the test can read them and also force values that browsing would not
// produce; who is the name that opens the pop-up's log line.
struct ForSaleCase {
    const char* showroom;
    const char* popUp;
    int* position;
    int* cost;
    const char* who;
};

class ShowroomForSale : public Showrooms, public ::testing::WithParamInterface<ForSaleCase> {};

TEST_P(ShowroomForSale, OnlyTheItemsARunCanUseAreShownOrSoldAndOlderFlagsStay) {
    const ForSaleCase& c = GetParam();
    // Bought before only what a run can use was sold.
    store->setInt("isPlayer4Purchased", 1);
    ASSERT_NO_FATAL_FAILURE(menu(9000));
    c.showroom == kVehicleShowroom ? openVehicles() : openGuns();
    std::vector<std::string> seen;
    // Four names are collected at positions 0, 1, 2 and 0 again, and the fourth press moves on to
    // 1. Two steps back from there pass 0 and end on 2.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(name(c.showroom));
        click("Next");
    }
    EXPECT_EQ(seen[3], seen[0]) << "three items, then round again";
    EXPECT_EQ(*c.position, 1);
    click("Previous");
    click("Previous");
    EXPECT_EQ(*c.position, 2) << "back past the first is the third";

    // Whatever the position says, the pop-up sells nothing beyond them.
    for (int item : {3, 4, 5, 9, -1, 0}) {
        SCOPED_TRACE(item);
        *c.position = item;
        click("Buy");
        EXPECT_FALSE(shown(c.popUp)) << "no pop-up for it";
        *c.cost = 4000;
        // Buy has refused to open the pop-up, so the test turns it on by hand to reach the second
        // check, the one behind "YES". The cost of 4000 is well within the 9000 coins, so a
        // refusal can only come from the item and not from a shortage.
        scene().find(c.popUp)->setActive(true);
        LogCapture log;
        click("YES");
        EXPECT_TRUE(log.contains(std::string(c.who) + ": item " + std::to_string(item) + " is not for sale"));
        EXPECT_EQ(coins(), 9000);
        // Flag 4 is left out of these two checks because the test set it itself at the start. It
        // is checked after the loop, where it must still be 1.
        EXPECT_FALSE(store->hasKey("isPlayer3Purchased"));
        EXPECT_FALSE(store->hasKey("isPlayer5Purchased"));
        EXPECT_FALSE(shown(c.popUp));
    }
    EXPECT_EQ(store->getInt("isPlayer4Purchased", 0), 1) << "an older purchase is kept";
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 0) << "browsing past item 0 chose it, nothing else";
    EXPECT_EQ(store->getInt("gunindex", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Showrooms, ShowroomForSale,
    ::testing::Values(ForSaleCase{kVehicleShowroom, "/Canvas/VehiclePopUp", &Playerselection::vehicleIndex,
                                  &buyPopUPForVehicles::PlayerCost, "buyPopUPForVehicles"},
                      ForSaleCase{kGunShowroom, "/Canvas/GunPopUp", &Gunselection::GunIndex,
                                  &buyPopUPForGun::PlayerCost, "buyPopUPForGun"}),
    [](const ::testing::TestParamInfo<ForSaleCase>& info) {
        return info.param.showroom == kVehicleShowroom ? std::string("Vehicles") : std::string("Guns");
    });

// The stages hold models for the items on sale and nothing more. Models are numbered from 0, so
// Vehicle3 and Gun3 would be the fourth of their kind.
TEST_F(Showrooms, OnlyTheItemsARunCanUseStandOnTheStage) {
    ASSERT_NO_FATAL_FAILURE(menu());
    auto* vehicles = scene().find(kVehicleShowroom)->getComponent<Playerselection>();
    auto* guns = scene().find(kGunShowroom)->getComponent<Gunselection>();
    EXPECT_EQ(vehicles->vehicleMeshObjs.size(), 3u);
    EXPECT_EQ(guns->GunMeshObjs.size(), 3u);
    EXPECT_EQ(scene().find("/Showroom/Vehicles/Showcase/Vehicle3"), nullptr);
    EXPECT_EQ(scene().find("/Showroom/Guns/Gun3"), nullptr);
}

// A purchase followed by one way out of the showroom. The field chosen is the index that must be
// in the store afterwards, which differs from item when the later presses move on to another owned
// item.
struct LeavingAfterBuyingCase {
    const char* showroom;
    int item;
    std::vector<const char*> after; // presses after the purchase, before leaving
    const char* leaveBy;
    int chosen;
};

class LeavingAfterBuying : public Showrooms, public ::testing::WithParamInterface<LeavingAfterBuyingCase> {};

TEST_P(LeavingAfterBuying, LeavingAfterBuyingDrivesWhatWasBoughtHoweverTheShowroomIsLeft) {
    const LeavingAfterBuyingCase& c = GetParam();
    SCOPED_TRACE(std::string(c.showroom) + " " + std::to_string(c.item) + " " + c.leaveBy);
    ASSERT_NO_FATAL_FAILURE(menu(3000));
    c.showroom == kVehicleShowroom ? openVehicles() : openGuns();
    // Opening with nothing stored starts at item 0, so as many presses of "Next" as the item's
    // number lead to it. The 3000 coins cover either item alone: item 1 leaves 2000 and item 2
    // leaves 0.
    for (int i = 0; i < c.item; ++i)
        click("Next");
    click("Buy");
    click("YES");
    EXPECT_EQ(coins(), 3000 - (c.item == 1 ? 1000 : 3000));
    EXPECT_EQ(price(c.showroom), "UnLocked ") << "the page reads as owned at once";
    EXPECT_TRUE(shown(std::string(c.showroom) + "/Select"));
    EXPECT_FALSE(shown(std::string(c.showroom) + "/Buy"));
    for (const char* p : c.after)
        click(p);
    if (std::string(c.leaveBy) == "Escape") {
        frames(1, [] { Input::Feed::keyDown("Escape"); });
        frames(1, [] { Input::Feed::keyUp("Escape"); });
    } else {
        click(c.leaveBy);
    }
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    // Each showroom has its own key for the choice even though purchase flags are shared. The
    // other key must not exist at all, since its showroom was not visited and the purchase may not
    // pick on its behalf.
    const char* key = c.showroom == kVehicleShowroom ? "VehicleIndex" : "gunindex";
    const char* other = c.showroom == kVehicleShowroom ? "gunindex" : "VehicleIndex";
    EXPECT_EQ(store->getInt(key, -1), c.chosen);
    EXPECT_FALSE(store->hasKey(other)) << "buying vehicle N unlocks gun N without choosing it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingAfterBuying,
    ::testing::Values(
        LeavingAfterBuyingCase{kVehicleShowroom, 1, {}, "Escape", 1},
        LeavingAfterBuyingCase{kVehicleShowroom, 2, {}, "BackButton", 2},
        LeavingAfterBuyingCase{kVehicleShowroom, 2, {}, "Select", 2},
        LeavingAfterBuyingCase{kGunShowroom, 1, {}, "Escape", 1},
        LeavingAfterBuyingCase{kGunShowroom, 2, {}, "BackButton", 2},
        // Browsing on to a locked item leaves the purchase the choice; on to an owned one picks it.
        LeavingAfterBuyingCase{kGunShowroom, 1, {"Next"}, "BackButton", 1},
        LeavingAfterBuyingCase{kVehicleShowroom, 1, {"Previous"}, "Escape", 0}));

// What another reader of the store file sees of `key` (-1: absent), as a process started now would.
int onDisk(const std::filesystem::path& file, const std::string& key) {
    // This opens a separate read-only connection to the file, so it sees only what has been
    // committed. Values the game's own connection has written inside an open transaction stay
    // invisible here, which is what the purchase test relies on.
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            // Parameters count from 1 while result columns count from 0. SQLITE_TRANSIENT makes
            // SQLite take its own copy of the key.
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        // Finalizing a null statement does nothing, so this also holds when the prepare failed.
        // The connection is closed after a failed open too, because SQLite can hand back a handle
        // along with the error.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST_F(Showrooms, APurchaseAndTheChoiceItMakesReachTheDiskTogether) {
    TempFolder dir{"rr-purchase"};
    // The fixture's store gives way to one kept in a file. setCurrent has to follow straight away,
    // because the game code goes through the current store and would otherwise still be pointed at
    // the one just replaced.
    store = StoredSettings::open(dir.path());
    StoredSettings::setCurrent(store.get());
    ASSERT_NO_FATAL_FAILURE(menu(1500));
    const std::filesystem::path file = dir.path() / "settings.db";
    // This fixes the starting point: the old total is already in the file before the sale. The
    // 1500 seen during the purchase is then known to be the committed value from before it.
    ASSERT_EQ(onDisk(file, "TotalCoins"), 1500);
    std::vector<int> during;
    // The sale is run directly, without the pop-up, to get at the callback that confirm calls in
    // the middle of it. Reading the file at that moment must give the old total and no sign of the
    // other two keys, and after the return all three must be there, with 1500 - 1000 = 500 coins.
    ShowroomStock::confirm(
        {}, 1, 1000, StoredKeys::gunindex,
        [&] {
            during = {onDisk(file, "TotalCoins"), onDisk(file, "isPlayer1Purchased"),
                      onDisk(file, "gunindex")};
        },
        "test");
    EXPECT_EQ(during, (std::vector<int>{1500, -1, -1})) << "nothing of it on the disk before the whole of it";
    EXPECT_EQ(onDisk(file, "TotalCoins"), 500);
    EXPECT_EQ(onDisk(file, "isPlayer1Purchased"), 1);
    EXPECT_EQ(onDisk(file, "gunindex"), 1);
}

// The field logged is a complete log line. Tests count lines equal to it, so a change in the
// wording breaks the count and not just a partial match.
struct DamagedSelectionCase {
    const char* key;
    int value;
    const char* logged;
};

class DamagedSelection : public Showrooms, public ::testing::WithParamInterface<DamagedSelectionCase> {};

// The menu runs for hundreds of frames and both showrooms are opened, so the damaged value gets
// read in several places. One line in the log must cover them all, and the value itself must not
// be repaired in the store.
TEST_P(DamagedSelection, ADamagedSelectionIsToldOfOnceHoweverLongTheMenuRuns) {
    const DamagedSelectionCase& c = GetParam();
    SCOPED_TRACE(c.key);
    store->setInt(c.key, c.value);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(menu());
    frames(300);
    openVehicles();
    frames(60);
    frames(1, [] { Input::Feed::keyDown("Escape"); });
    frames(1, [] { Input::Feed::keyUp("Escape"); });
    click("Gun");
    frames(60);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), c.logged), 1) << "said once";
    EXPECT_EQ(store->getInt(c.key, 0), c.value) << "kept as it was";
    // Once it reads well, a new damage is told of anew.
    store->setInt(c.key, 1);
    frames(2);
    store->setInt(c.key, c.value);
    frames(30);
    // The capture has been running since before the menu loaded, so 2 is the first report plus the
    // one for the renewed damage.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), c.logged), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSelection,
    ::testing::Values(
        DamagedSelectionCase{"VehicleIndex", 7, "Stored \"VehicleIndex\" = 7 is out of range; using 0"},
        DamagedSelectionCase{"gunindex", -3, "Stored \"gunindex\" = -3 is out of range; using 0"}));

// The coins are set just below the price of the item reached, and logs tells whether that purchase
// attempt also writes "Not Have Coins" to the log.
struct ShortOfCoinsCase {
    const char* showroom;
    int presses; // "Next" presses from item 0
    int coins;
    bool logs;
};

class ShortOfCoins : public Showrooms, public ::testing::WithParamInterface<ShortOfCoinsCase> {};

// Follows a refused purchase to its end: the notice, then the no-coins panel in its place, then
// the coin shop behind that panel's button. Coins and purchase flags stay untouched all the way.
TEST_P(ShortOfCoins, ShortOfCoinsBuyShowsTheNoticeForTwoSecondsAndChangesNothing) {
    const ShortOfCoinsCase& c = GetParam();
    SCOPED_TRACE(std::string(c.showroom) + " " + std::to_string(c.presses));
    ASSERT_NO_FATAL_FAILURE(menu(c.coins));
    c.showroom == kVehicleShowroom ? openVehicles() : openGuns();
    for (int i = 0; i < c.presses; ++i)
        click("Next");
    LogCapture log;
    click("Buy");
    std::string notice = std::string(c.showroom) + "/NotHAveCoins";
    EXPECT_TRUE(shown(notice));
    EXPECT_EQ(log.contains("Not Have Coins"), c.logs);
    EXPECT_FALSE(shown("/Canvas/VehiclePopUp"));
    EXPECT_FALSE(shown("/Canvas/GunPopUp"));
    // The two waits bracket the notice's two seconds: at 1.9 it must still show, and at 2.05 it
    // must be gone.
    seconds(1.9);
    EXPECT_TRUE(shown(notice)) << "still there to be read";
    seconds(0.15);
    EXPECT_FALSE(shown(notice));
    EXPECT_EQ(coins(), c.coins);
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(store->hasKey("isPlayer" + std::to_string(n) + "Purchased"));
    // After the notice the no-coins panel offers the coin shop.
    std::string panel = std::string(c.showroom) + "/NoCoins";
    EXPECT_TRUE(shown(panel));
    // Button names are matched by case, and the two panels differ: "ok" in the vehicle showroom
    // and "Ok" in the gun showroom.
    click(c.showroom == kVehicleShowroom ? "ok" : "Ok");
    EXPECT_TRUE(shown("/Canvas/CoinShop"));
    EXPECT_FALSE(shown(c.showroom));
    EXPECT_FALSE(shown(panel));
}

// Each case is one coin short, 999 against 1000 or 2999 against 3000, so a comparison off by one
// would sell the item. Only vehicle 1 is expected to write the log line.
INSTANTIATE_TEST_SUITE_P(Cases, ShortOfCoins,
                         ::testing::Values(ShortOfCoinsCase{kVehicleShowroom, 1, 999, true},
                                           ShortOfCoinsCase{kVehicleShowroom, 2, 2999, false},
                                           ShortOfCoinsCase{kGunShowroom, 2, 2999, false},
                                           ShortOfCoinsCase{kGunShowroom, 1, 999, false}));

// The no-coins panel normally follows when the notice runs out. Leaving in between has to cancel
// that step, or the panel would turn up on the next visit.
TEST_F(Showrooms, LeavingAShowroomDuringItsNoticeLeavesNoNoCoinsPanelBehind) {
    ASSERT_NO_FATAL_FAILURE(menu(0));
    openVehicles();
    click("Next");
    click("Buy");
    frames(1, [] { Input::Feed::keyDown("Escape"); });
    frames(1, [] { Input::Feed::keyUp("Escape"); });
    // The wait runs past the moment at which the panel would have come up. The panel sits under
    // the showroom in the scene tree, so the showroom is opened again before looking for it.
    seconds(ShowroomStock::kNoticeSeconds + 0.2);
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
    click("vehicle");
    EXPECT_FALSE(shown("/Canvas/VehicleShowroom/NoCoins"));
    EXPECT_FALSE(shown("/Canvas/VehicleShowroom/NotHAveCoins"));
}

// Vehicle 1 costs 1000, so with 950 coins a single reward of 50 makes the difference between a
// refusal and a sale. Raising the event by hand takes the place of an ad watched to its end.
TEST_F(Showrooms, ARewardPaysFiftyOnceWhileTheShowroomIsOpenAndThePriceCheckSeesIt) {
    ASSERT_NO_FATAL_FAILURE(menu(950));
    AdsManager::OnRewardedVideoCompleted.raise();
    frames(1);
    EXPECT_EQ(coins(), 950) << "no showroom open, nobody pays";
    openVehicles();
    click("Next");
    click("WatchAd");
    EXPECT_EQ(coins(), 950) << "no rewarded ad is ready, so the button pays nothing";
    // An open showroom listens for the event and pays on it. The payment must reach the store, the
    // label and the wallet object without another frame being run, as the checks below follow
    // directly.
    AdsManager::OnRewardedVideoCompleted.raise();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(wallet(), "1000");
    EXPECT_EQ(TotalCoins::Static->totalCoins, 1000) << "the wallet follows the payout at once";
    click("Buy");
    EXPECT_TRUE(shown("/Canvas/VehiclePopUp"));
    click("YES");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store->getInt("isPlayer1Purchased", 0), 1);
    click("Select");
    AdsManager::OnRewardedVideoCompleted.raise();
    EXPECT_EQ(coins(), 0) << "the closed showroom is no longer subscribed";
}

// The price is checked twice, on Buy and again on "YES". Here the first check passes with 1000
// coins and the second finds 400, so nothing is charged, no flag is set, and the wallet label
// takes up the lower total.
TEST_F(Showrooms, APurchaseChecksTheStoredTotalAtTheMomentOfBuying) {
    ASSERT_NO_FATAL_FAILURE(menu(1000));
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
    EXPECT_EQ(wallet(), "400");
}

// A sale is celebrated on the page of what was bought: the purchase chime, a flash over the card
// that fades and the price swelling and settling, all over in 0.6 s; "NO" celebrates nothing.
class PurchaseCelebration : public Showrooms, public ::testing::WithParamInterface<const char*> {};

TEST_P(PurchaseCelebration, APurchaseIsCelebratedOnTheBoughtItemsPageAndADeclineIsNot) {
    const char* showroom = GetParam();
    ASSERT_NO_FATAL_FAILURE(menu(5000));
    showroom == kVehicleShowroom ? openVehicles() : openGuns();
    click("Next");
    SoundController* sound = SoundController::Static.get();
    // Counts the chime over all the audio sources, so the test does not depend on which of them
    // plays it. The cast is there because std::count returns a signed number.
    auto chimes = [&] {
        size_t n = 0;
        for (const auto& src : sound->audioSources)
            n += static_cast<size_t>(std::count(src->played().begin(), src->played().end(), "Purchase"));
        return n;
    };
    std::string page = showroom;
    Image* flash = scene().find(page + "/BoughtFlash")->getComponent<Image>();
    Entity* priceLabel = scene().find(page + "/Card/Price");
    EXPECT_FALSE(flash->raycastTarget) << "the flash never takes a press";
    click("Buy");
    // The declined purchase comes first, while no flash or swelling can be left over from a sale.
    // Zero chimes, alpha 0 and scale 1 are then also the resting values that the sale has to
    // return to.
    click("NO");
    seconds(0.1);
    EXPECT_EQ(chimes(), 0u);
    EXPECT_EQ(flash->alpha, 0);
    EXPECT_EQ(priceLabel->localScale().x, 1);
    click("Buy");
    click("YES");
    EXPECT_EQ(price(showroom), "UnLocked ");
    EXPECT_EQ(chimes(), 1u);
    // This is checked right after the press because the flash starts strong and fades. The later
    // waits add up to 0.7 seconds, a little more than the celebration lasts.
    EXPECT_GT(flash->alpha, 0.5f) << "it flashes as it sells";
    seconds(0.2);
    EXPECT_GT(priceLabel->localScale().x, 1.15f) << "the price swells";
    seconds(0.5);
    EXPECT_EQ(flash->alpha, 0);
    EXPECT_EQ(priceLabel->localScale().x, 1) << "and settles back";
    EXPECT_EQ(chimes(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Showrooms, PurchaseCelebration, ::testing::Values(kVehicleShowroom, kGunShowroom),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.param == kVehicleShowroom ? std::string("Vehicles")
                                                                   : std::string("Guns");
                         });

// The same shared purchase flag seen from the gun's side: buying gun 2 for 3000 out of 3500 leaves
// 500 and opens vehicle 2 as well. The gun showroom hides behind its pop-up, unlike the vehicle
// showroom for vehicle 1, so "NO" has to bring it back.
TEST_F(Showrooms, BuyingAGunUnlocksItsVehicleAndNoReturnsWithoutBuying) {
    ASSERT_NO_FATAL_FAILURE(menu(3500));
    openGuns();
    click("Next");
    click("Next");
    EXPECT_EQ(name(kGunShowroom), "Sniper Gun");
    click("Buy");
    EXPECT_FALSE(shown(kGunShowroom)) << "the gun showroom always clears the stage for its pop-up";
    click("NO");
    EXPECT_EQ(coins(), 3500);
    EXPECT_TRUE(shown(kGunShowroom));
    click("Buy");
    click("YES");
    EXPECT_EQ(coins(), 500);
    click("Select");
    EXPECT_EQ(store->getInt("gunindex", 0), 2);
    click("vehicle");
    click("Next");
    click("Next");
    // On the way here the browsing passed vehicle 1, which is still locked and so was not stored.
    // Vehicle 2 reads as owned, and showing it makes it the stored choice.
    EXPECT_EQ(price(kVehicleShowroom), "UnLocked ");
    EXPECT_EQ(store->getInt("VehicleIndex", 0), 2);
}

// The look follows gunindex alone, as no purchase flag is set here. No vehicle is stored either,
// so the turntable shows Choice0.
TEST_F(Showrooms, TheRoofGunsOfTheTurntableAndTheRunWearTheChosenGun) {
    store->setInt("gunindex", 2);
    ASSERT_NO_FATAL_FAILURE(menu());
    EXPECT_TRUE(shown("/Garage/Turntable/Stored/Choice0/Spin/Guns/GunFrontLeft/Look2"));
    EXPECT_FALSE(shown("/Garage/Turntable/Stored/Choice0/Spin/Guns/GunFrontLeft/Look0"));
    ASSERT_TRUE(load("GamePlay"));
    frames(2);
    Entity* car = GameController::Static->playerobject.get();
    ASSERT_NE(car, nullptr);
    for (const char* mount : {"GunFrontLeft", "GunBackLeft", "GunFrontRight", "GunBackRight"}) {
        // Each of the four mounts carries three looks, and the name is completed with the gun's
        // number: "Guns/GunFrontLeft/Look2" for the chosen gun. The other two must be off, or
        // several models would stand in the same place.
        std::string guns = std::string("Guns/") + mount + "/Look";
        EXPECT_TRUE(car->findChild(guns + "2")->activeSelf()) << mount;
        EXPECT_FALSE(car->findChild(guns + "0")->activeSelf()) << mount;
        EXPECT_FALSE(car->findChild(guns + "1")->activeSelf()) << mount;
    }
}

// One upgrade line of the store. The field count is the key its number of upgrades is stored
// under, and prefix is the text in front of the price, a single space for Nitrous2 and nothing for
// the others.
struct NitrousUpgradeCase {
    const char* button;
    const char* row;
    const char* count;
    const char* priceText; // before the first press
    const char* prefix;    // of the price texts
};

class NitrousUpgrade : public Showrooms, public ::testing::WithParamInterface<NitrousUpgradeCase> {};

TEST_P(NitrousUpgrade, NitrousUpgradesCostOneHundredMoreEachUpToFour) {
    const NitrousUpgradeCase& c = GetParam();
    SCOPED_TRACE(c.button);
    ASSERT_NO_FATAL_FAILURE(menu(1200));
    click("Store");
    std::string row = std::string("/Canvas/StorePanel/Rows/") + c.row;
    EXPECT_EQ(text(row + "/Buy/Price"), c.priceText);
    // The 1200 coins pay for prices of 100, 200, 300 and 400, which leaves 1100, 900, 600 and 200.
    // The fifth press finds the line full and takes nothing.
    const int after[] = {1100, 900, 600, 200, 200};
    for (int press = 0; press < 5; ++press) {
        click(c.button);
        EXPECT_EQ(coins(), after[press]) << "press " << press + 1;
        // The count stops at 4, the most a line can hold. After the first press it is 1 and the
        // price shown is 100 * (1 + 1) = 200, and at 4 the text turns to "MAX".
        int count = std::min(press + 1, 4);
        EXPECT_EQ(store->getInt(c.count, 0), count);
        // A full line says so instead of showing a price it would never charge.
        EXPECT_EQ(text(row + "/Buy/Price"),
                  count == 4 ? std::string("MAX") : c.prefix + std::to_string(100 * (count + 1)));
        EXPECT_EQ(shown(row + "/Buy/Coin"), count < 4);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(shown(row + "/Pips/Marker" + std::to_string(m)), m < count) << m;
    }
    // A fifth upgrade at 500 would be more than the 200 coins left. The missing notice therefore
    // shows that a full line is recognised before the coins are looked at.
    EXPECT_FALSE(shown("/Canvas/StorePanel/NotEnough")) << "a full line shows no notice";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NitrousUpgrade,
    ::testing::Values(NitrousUpgradeCase{"Nitrous1", "Nitrous1", "Nitrous1", "100", ""},
                      NitrousUpgradeCase{"Nitrous2", "Nitrous2", "Nitrous2", " 100", " "},
                      NitrousUpgradeCase{"Nitrous3", "Nitrous3", "Nitrous3", "100", ""}));

// Two upgrades are in the store before the menu loads, so Marker0 and Marker1 must be lit without
// a press. The rest uses the Nitrous1 line, where 150 coins pay for the first upgrade at 100 but
// not for the second at 200.
TEST_F(Showrooms, AnUpgradeShortOfCoinsShowsTheNoticeAndTheMarkersFollowTheStoreAtStart) {
    store->setInt("Nitrous3", 2);
    store->setInt("Nitrous3Cost", 300);
    ASSERT_NO_FATAL_FAILURE(menu(150));
    click("Store");
    EXPECT_TRUE(shown("/Canvas/StorePanel/Rows/Nitrous3/Pips/Marker1"));
    EXPECT_FALSE(shown("/Canvas/StorePanel/Rows/Nitrous3/Pips/Marker2"));
    SoundController* sound = SoundController::Static.get();
    auto chimes = [&] {
        size_t n = 0;
        for (const auto& src : sound->audioSources)
            n += static_cast<size_t>(std::count(src->played().begin(), src->played().end(), "Purchase"));
        return n;
    };
    Image* flash = scene().find("/Canvas/StorePanel/Rows/Nitrous1/BoughtFlash")->getComponent<Image>();
    click("Nitrous1");
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(chimes(), 1u) << "a sold upgrade chimes";
    EXPECT_GT(flash->alpha, 0.3f) << "and flashes its row";
    // This waits out the flash, so an alpha above 0 after the next press could only come from a
    // new one.
    seconds(0.7);
    EXPECT_EQ(flash->alpha, 0);
    click("Nitrous1");
    EXPECT_EQ(chimes(), 1u) << "one short of coins does not";
    EXPECT_TRUE(shown("/Canvas/StorePanel/NotEnough"));
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(store->getInt("Nitrous1", 0), 1);
    seconds(ShowroomStock::kNoticeSeconds - 0.1);
    EXPECT_TRUE(shown("/Canvas/StorePanel/NotEnough"));
    seconds(0.2);
    EXPECT_FALSE(shown("/Canvas/StorePanel/NotEnough"));
}

class WipeKey : public Showrooms, public ::testing::WithParamInterface<bool> {};

// The key D clears the store in developer mode and does nothing otherwise. The mode is set before
// the scene loads, and each key is expected to exist exactly when the mode is off.
TEST_P(WipeKey, TheStoresWipeKeyWorksOnlyForDevelopers) {
    const bool dev = GetParam();
    Application::Control::setDevMode(dev);
    store->setInt("Nitrous1", 3);
    ASSERT_NO_FATAL_FAILURE(menu(500));
    click("Store");
    frames(2, [] { Input::Feed::keyDown("D"); });
    EXPECT_EQ(store->hasKey("Nitrous1"), !dev);
    EXPECT_EQ(store->hasKey("TotalCoins"), !dev);
}

INSTANTIATE_TEST_SUITE_P(Modes, WipeKey, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Developer") : std::string("Player");
});

// The buy buttons write a log line and leave the coins alone. The shop is entered from the
// equipment panel, yet Back leads to the main panel, the same place the back key goes in
// ShopBackKey.
TEST_F(Showrooms, TheCoinShopSellsNothingAndLeadsBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(menu(300));
    click("Play");
    click("BuyCoins");
    EXPECT_TRUE(shown("/Canvas/CoinShop"));
    EXPECT_FALSE(shown("/Canvas/EquipmentPanel"));
    for (int i = 1; i <= 3; ++i) {
        LogCapture log;
        click("Buy" + std::to_string(i));
        EXPECT_TRUE(log.contains("button" + std::to_string(i) + " is Clicked"));
        EXPECT_EQ(coins(), 300);
    }
    click("Back");
    EXPECT_TRUE(shown("/Canvas/MainPanel"));
    EXPECT_FALSE(shown("/Canvas/CoinShop"));
}

// The clicks that lead into a panel, and the path that must show after one press of the back key.
// stage stays null where a plain menu panel follows, because then both 3D stages must be off.
struct ShopBackKeyCase {
    const char* name;
    std::vector<const char*> clicks;
    const char* after;
    const char* stage = nullptr; // the 3D stage that shows with `after`
};

class ShopBackKey : public Showrooms, public ::testing::WithParamInterface<ShopBackKeyCase> {};

TEST_P(ShopBackKey, TheBackKeyStepsOutOfEveryShopPanel) {
    const ShopBackKeyCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(menu(1000));
    for (const char* b : c.clicks)
        click(b);
    seconds(ShowroomStock::kNoticeSeconds + 0.1); // any notice has gone
    frames(1, [] { Input::Feed::keyDown("Escape"); });
    frames(1, [] { Input::Feed::keyUp("Escape"); });
    EXPECT_TRUE(shown(c.after));
    // Apart from the panel and the stage that are expected, everything in this list must be
    // hidden. That catches a back key that closes one layer and leaves another standing. The paths
    // are compared as strings here, since the literals in the list need not share addresses with
    // those in the cases.
    for (const char* p : {"/Canvas/StorePanel", "/Canvas/CoinShop", kVehicleShowroom, kGunShowroom,
                          "/Canvas/VehicleShowroom/NoCoins", "/Canvas/GunShowroom/NoCoins",
                          "/Canvas/VehiclePopUp", "/Canvas/GunPopUp", "/Showroom/Vehicles", "/Showroom/Guns"})
        if (std::string(p) != c.after && (!c.stage || std::string(p) != c.stage)) {
            EXPECT_FALSE(shown(p)) << p;
        }
    if (c.stage) {
        EXPECT_TRUE(shown(c.stage)) << "the showroom's stage stays with it";
    }
    EXPECT_FALSE(Application::quitRequested());
}

// The 1000 coins decide which layer the clicks end on. They cover item 1, so Buy opens the pop-up,
// but not item 2 at 3000, so there the notice runs out and the no-coins panel is what the back key
// closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopBackKey,
    ::testing::Values(
        ShopBackKeyCase{"store", {"Store"}, "/Canvas/MainPanel"},
        ShopBackKeyCase{"coin shop", {"BuyCoins"}, "/Canvas/MainPanel"},
        ShopBackKeyCase{"vehicle showroom", {"Play", "vehicle"}, "/Canvas/EquipmentPanel"},
        ShopBackKeyCase{"gun showroom", {"Play", "Gun"}, "/Canvas/EquipmentPanel"},
        // A pop-up's back key closes the pop-up alone: its showroom stays.
        ShopBackKeyCase{
            "vehicle pop-up", {"Play", "vehicle", "Next", "Buy"}, kVehicleShowroom, "/Showroom/Vehicles"},
        ShopBackKeyCase{"gun pop-up", {"Play", "Gun", "Next", "Buy"}, kGunShowroom, "/Showroom/Guns"},
        ShopBackKeyCase{
            "no-coins panel", {"Play", "Gun", "Next", "Next", "Buy"}, kGunShowroom, "/Showroom/Guns"}));

// One damaged key together with everything that is read back. The values for the other keys are
// what an empty store gives; upgrades0 is the reading for vehicle 0, which comes from Nitrous1.
struct DamagedStoreCase {
    const char* key;
    int value;
    int vehicle, gun, upgrades0;
    const char* logged;
};

class DamagedStore : public Showrooms, public ::testing::WithParamInterface<DamagedStoreCase> {};

TEST_P(DamagedStore, ADamagedStoreReadsAsTheNearestSensibleValuesOnceInTheLog) {
    const DamagedStoreCase& c = GetParam();
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    store->setInt(c.key, c.value);
    LogCapture log;
    EXPECT_EQ(StoredKeys::selectedVehicle(), c.vehicle);
    EXPECT_EQ(StoredKeys::selectedGun(), c.gun);
    EXPECT_EQ(StoredKeys::nitrousUpgrades(0), c.upgrades0);
    // The same value is read a second time on purpose, so that the count of one below shows that
    // repeated reading does not repeat the log line.
    EXPECT_EQ(StoredKeys::nitrousUpgrades(0), c.upgrades0);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), c.logged), 1) << "said once";
    // The store and the run take it in their stride.
    ASSERT_NO_FATAL_FAILURE(menu(1000));
    click("Store");
    click("Nitrous1");
    ASSERT_TRUE(load("GamePlay"));
    frames(2);
    // The upgrade count is read again at this point instead of using the case's number, because
    // the press on Nitrous1 may have bought one. Added to it are the 2 boosts of vehicle 0.
    EXPECT_EQ(Zub_IngameUiControl::Static->inGameNitrousCount, 2 + StoredKeys::nitrousUpgrades(0));
}

// Upgrade counts go to the nearer end of their range, 9 to 4 and -2 to 0. A selection falls back
// to item 0 whichever side it is off, so vehicle 7 becomes 0 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(
        DamagedStoreCase{"Nitrous1", 9, 0, 0, 4, "Stored \"Nitrous1\" = 9 is out of range; using 4"},
        DamagedStoreCase{"Nitrous1", -2, 0, 0, 0, "Stored \"Nitrous1\" = -2 is out of range; using 0"},
        DamagedStoreCase{"gunindex", -3, 0, 0, 0, "Stored \"gunindex\" = -3 is out of range; using 0"},
        DamagedStoreCase{"VehicleIndex", 7, 0, 0, 0,
                         "Stored \"VehicleIndex\" = 7 is out of range; using 0"}));

// The largest value the store's whole numbers can take, and so the point where prices and coins
// have to stop growing.
constexpr int32_t kTop = StoredKeys::kIntMax;

// A stored price and wallet before one upgrade, and both after it. The next price is cost + 100
// held at kTop, and the coins left are coins - cost.
struct UpgradeCase {
    int32_t cost, coins;
    int32_t nextCost, coinsAfter;
};

class UpgradeAtTheTop : public Showrooms, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeAtTheTop, SumsOnStoredPricesAndCoinsHoldAtTheTopOfTheRange) {
    const UpgradeCase& c = GetParam();
    store->setInt("Nitrous2Cost", c.cost);
    // Three upgrades are already there, so the single press buys the fourth and last. The price
    // charged is the stored one and not 400, the amount the count would give; the case with 100
    // coins and a price of 100 shows this.
    store->setInt("Nitrous2", 3);
    ASSERT_NO_FATAL_FAILURE(menu(c.coins));
    click("Store");
    click("Nitrous2");
    EXPECT_EQ(coins(), c.coinsAfter);
    EXPECT_EQ(store->getInt("Nitrous2Cost", 0), c.nextCost);
    EXPECT_EQ(store->getInt("Nitrous2", 0), 4);
    EXPECT_EQ(text("/Canvas/StorePanel/Rows/Nitrous2/Buy/Price"), "MAX")
        << "the fourth upgrade fills the line";
}

// The cases step across the limit one by one. kTop - 99 plus 100 would overflow by one and is held
// at kTop, kTop - 100 reaches kTop exactly, and kTop - 101 ends at kTop - 1 with nothing held
// back.
INSTANTIATE_TEST_SUITE_P(Prices, UpgradeAtTheTop,
                         ::testing::Values(UpgradeCase{kTop, kTop, kTop, 0},
                                           UpgradeCase{kTop - 99, kTop, kTop, 99},
                                           UpgradeCase{kTop - 100, kTop, kTop, 100},
                                           UpgradeCase{kTop - 101, kTop, kTop - 1, 101},
                                           UpgradeCase{100, 100, 200, 0}));

struct RewardCase {
    int32_t coins, after;
};

class RewardAtTheTop : public Showrooms, public ::testing::WithParamInterface<RewardCase> {};

// A reward is paid only while a showroom is open, so the test opens one before raising the event.
// Both the stored total and the label must hold at the limit without wrapping to a negative
// number.
TEST_P(RewardAtTheTop, SumsOnStoredPricesAndCoinsHoldAtTheTopOfTheRange) {
    const RewardCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(menu(c.coins));
    openVehicles();
    AdsManager::OnRewardedVideoCompleted.raise();
    EXPECT_EQ(coins(), c.after);
    EXPECT_EQ(wallet(), std::to_string(c.after));
}

// A reward adds 50. From kTop - 49 the sum would be one too many and is held, from kTop - 50 it
// fits exactly, and from kTop - 51 it ends at kTop - 1.
INSTANTIATE_TEST_SUITE_P(Wallets, RewardAtTheTop,
                         ::testing::Values(RewardCase{kTop, kTop}, RewardCase{kTop - 49, kTop},
                                           RewardCase{kTop - 50, kTop}, RewardCase{kTop - 51, kTop - 1}));

// Charging -500 would add coins to the wallet. The price is worked out from the count instead: two
// upgrades make the third cost 100 * (2 + 1) = 300, and the price stored afterwards is a regular
// 400 again.
TEST_F(Showrooms, ANitrousPriceThatIsNoPriceChargesWhatTheCountMakesIt) {
    store->setInt("Nitrous1", 2);
    store->setInt("Nitrous1Cost", -500);
    ASSERT_NO_FATAL_FAILURE(menu(1000));
    click("Store");
    EXPECT_EQ(text("/Canvas/StorePanel/Rows/Nitrous1/Buy/Price"), "300") << "shown as charged";
    LogCapture log;
    click("Nitrous1");
    EXPECT_TRUE(log.contains("Stored \"Nitrous1Cost\" = -500 is no price; charging 300"));
    EXPECT_EQ(coins(), 700) << "the third upgrade costs 300";
    EXPECT_EQ(store->getInt("Nitrous1Cost", 0), 400);
}

TEST_F(Showrooms, GunInfoRevealsItsTipsOneCallAtATime) {
    ASSERT_NO_FATAL_FAILURE(menu());
    openGuns();
    auto* info = scene().find("/Canvas/GunShowroom/Tips")->getComponent<gunInfo>();
    ASSERT_NE(info, nullptr);
    // One row for each call and one column for each tip. The fourth row repeats the third, as a
    // call after the last tip has nothing more to reveal and must not hide or break anything.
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

// The vehicle statics must appear with the values that "Next" and Buy gave them. The gun statics
// are listed as well and read 0, since the gun showroom was not opened here.
TEST_F(Showrooms, TheShowroomStaticsAreInTheDump) {
    ASSERT_NO_FATAL_FAILURE(menu(5000));
    openVehicles();
    click("Next");
    click("Buy");
    nlohmann::json d = snapshot(scene());
    EXPECT_EQ(d["statics"]["Playerselection.vehicleIndex"], 1);
    EXPECT_EQ(d["statics"]["Gunselection.GunIndex"], 0);
    EXPECT_EQ(d["statics"]["buyPopUPForVehicles.PlayerCost"], 1000);
    EXPECT_EQ(d["statics"]["buyPopUPForGun.PlayerCost"], 0);
}

// A bare fixture without the game's scenes: an in-memory store, a loop, and a small scene file
// written by each test. It serves checks on how the components load and act with data the real
// menu does not contain.
class ShowroomData : public ::testing::Test {
  protected:
    // The store is made current before the loop exists, and TearDown takes the loop away first, so
    // whatever lives in the scene has a current store for its whole life.
    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        loop = std::make_unique<GameLoop>();
    }
    void TearDown() override {
        loop.reset();
        StoredSettings::setCurrent(nullptr);
    }
    // Writes a scene of one entity named "A" plus the given ones, loads it, and returns the error
    // messages joined by line breaks, or an empty string if there were none. "A" is there so that
    // "/A" can be used as a target that resolves. The text must hold at least one entity, as the
    // opening part ends in a comma.
    std::string errors(const std::string& entities) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // load on the next line therefore finds the whole file.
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

// The smallest component that loads without errors, with one model and one display. Its paths have
// to match the entities that the ShowroomStages test builds. The pointer is also compared when the
// cases are named, so cases must use this constant.
constexpr const char* kVehiclesData = R"({"type": "Playerselection", "vehicleSelectionMenu": "/Menu",
        "currentequpmentmenu": "/Eq", "vehicleMeshObjectParent": "/V", "gunMeshObjectParent": "/G",
        "playerModels": "/V", "vehicleMeshObjs": ["/V/M0"], "Nitrous": ["/V/N0"]})";
constexpr const char* kGunsData =
    R"({"type": "Gunselection", "GunSelectionMenu": "/Menu", "currentequpmentmenu": "/Eq",
        "vehicleMeshObjectParent": "/V", "gunMeshObjectParent": "/G", "GunMeshObjs": ["/G/M0"]})";

// A button press on one of the two components and whether each 3D stage is still on afterwards.
struct StageCase {
    const char* component;
    const char* button;
    bool vehiclesAfter, gunsAfter;
};

class ShowroomStages : public ShowroomData, public ::testing::WithParamInterface<StageCase> {};

TEST_P(ShowroomStages, SelectAndBackLeaveTheStagesAsEachShowroomSays) {
    const StageCase& c = GetParam();
    std::string all = errors(std::string(R"({"name": "Menu", "components": [)") + c.component +
                             R"(]}, {"name": "Eq", "active": false},
            {"name": "V", "children": [{"name": "M0"}, {"name": "N0"}]}, {"name": "G", "children": [{"name": "M0"}]})");
    ASSERT_EQ(all, "");
    // One frame is run before anything is touched, so the components have had their start. Both
    // stages are then switched on by hand, and a stage found off at the end was switched off by
    // the button.
    loop->frame(1.0f / 60, {});
    Scene& scene = loop->scene();
    scene.find("/V")->setActive(true);
    scene.find("/G")->setActive(true);
    Entity* menu = scene.find("/Menu");
    // The entity carries just one of the two components, and the lookup for the other gives null,
    // so one of these two lines acts in each case.
    if (auto* v = menu->getComponent<Playerselection>()) v->OnButtonClick(c.button);
    if (auto* g = menu->getComponent<Gunselection>()) g->OnButtonClick(c.button);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(scene.find("/Eq")->activeSelf());
    EXPECT_EQ(scene.find("/V")->activeSelf(), c.vehiclesAfter);
    EXPECT_EQ(scene.find("/G")->activeSelf(), c.gunsAfter);
}

// Select in the gun showroom is the one button that leaves both stages on. The other three switch
// both off, the other showroom's stage included.
INSTANTIATE_TEST_SUITE_P(Buttons, ShowroomStages,
                         ::testing::Values(StageCase{kVehiclesData, "Select", false, false},
                                           StageCase{kVehiclesData, "Back", false, false},
                                           StageCase{kGunsData, "Select", true, true},
                                           StageCase{kGunsData, "Back", false, false}),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return (info.param.component == kVehiclesData ? std::string("Vehicles")
                                                                           : std::string("Guns")) +
                                    info.param.button;
                         });

struct ShortArrayCase {
    const char* component;
    const char* message;
};

class ShortArrays : public ShowroomData, public ::testing::WithParamInterface<ShortArrayCase> {};

// Arrays that are too short have to be reported when the scene loads. The message is searched for
// within the whole text, since the same component may give other errors besides.
TEST_P(ShortArrays, ArraysShorterThanTheShopsNeedAreSceneErrors) {
    const ShortArrayCase& c = GetParam();
    std::string all = errors(std::string(R"({"name": "S", "components": [)") + c.component + "]}");
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
}

// In the StoreMenu case the other two lines have their full four markers, so the message must
// point to Nitrous2. The Gunselection case leaves its array out altogether, and there the error
// need only name the field.
INSTANTIATE_TEST_SUITE_P(
    Components, ShortArrays,
    ::testing::Values(
        ShortArrayCase{R"({"type": "StoreMenu", "Nitrous1": ["/A", "/A", "/A", "/A"], "Nitrous2": ["/A"],
                            "Nitrous3": ["/A", "/A", "/A", "/A"]})",
                       "Nitrous2 needs a marker for each of the 4 upgrades"},
        ShortArrayCase{
            R"({"type": "Playerselection", "vehicleMeshObjs": ["/A", "/A", "/A"], "Nitrous": ["/A"]})",
            "Nitrous needs a display for each of the 3 vehicles of vehicleMeshObjs"},
        ShortArrayCase{R"({"type": "Gunselection"})", "GunMeshObjs"},
        ShortArrayCase{R"({"type": "carGunModels", "looks": ["/A", "/A"]})",
                       "looks needs one model of each of the 3 guns per mount"}),
    [](const ::testing::TestParamInfo<ShortArrayCase>& info) {
        const std::string c = info.param.component;
        // The searched text is nine characters long, so this is the position of the type's first
        // letter, and the name runs to the next quote. For the first case that gives "StoreMenu",
        // which is plain enough for a test name, where quotes and braces are not allowed.
        const size_t at = c.find("\"type\": \"") + 9;
        return c.substr(at, c.find('"', at) - at);
    });

} // namespace
