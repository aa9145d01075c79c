// The menu's components on small scenes of their own: the back key's steps, the loading caption,
// the level and steering panels, the equipment panel's buttons, and the wallet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "menus/BackButtonHandler.h"
#include "menus/ControlSelection.h"
#include "menus/CurrentEquipment.h"
#include "menus/levelSelection.h"
#include "menus/loadingText.h"
#include "platform/app/application.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// A test writes a small scene as JSON into a temporary folder, loads it into a new game loop, then
// calls components directly or steps frames with fed input and looks at the panels, the store and
// the captions.
class MenuParts : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    // The store is made current before a test loads its scene, and being in memory it starts empty
    // for each test, so stored defaults can be checked.
    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        dir = testTempPath("rr-menus");
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The loop goes first, so its scene is torn down while the store is still current. The
        // current pointer is then cleared before the fixture's members, the store among them, are
        // destroyed.
        loop.reset();
        StoredSettings::setCurrent(nullptr);
        fs::remove_all(dir);
    }
    // Loads `entities` (the JSON of an entity list) as the scene; panels A to E exist for every test.
    SceneLoadResult load(const std::string& entities) {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is read below. The text of `entities` follows a trailing comma, so it must hold at
        // least one entity, with commas between several.
        std::ofstream(dir / "T.json") << R"({"entities": [
            {"name": "A"}, {"name": "B", "active": false}, {"name": "C", "active": false},
            {"name": "D", "active": false}, {"name": "E", "active": false},
            {"name": "Caption", "components": [{"type": "Text"}]}, )"
                                      << entities << "]}";
        // Each load replaces the loop and its scene, so an entity or component pointer kept from
        // an earlier load no longer holds.
        loop = std::make_unique<GameLoop>();
        return loadSceneFile(loop->scene(), dir / "T.json");
    }
    Scene& scene() { return loop->scene(); }
    // The path must name an entity of the loaded scene, because the result of the search is used
    // unchecked.
    bool shows(const char* path) { return scene().find(path)->activeSelf(); }
    void frame(const std::function<void()>& input = {}) { loop->frame(1.0f / 60, input); }
    // Press and release take a frame each, so a second call is a new press and not the same key
    // still held.
    void escape() {
        frame([] { Input::Feed::keyDown("Escape"); });
        frame([] { Input::Feed::keyUp("Escape"); });
    }
    // One error to a line, for searching and for failure messages; empty when the load had no
    // errors.
    static std::string joined(const SceneLoadResult& r) {
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }

    // Declared before the loop, so it is also destroyed after it if a loop is still there.
    std::unique_ptr<StoredSettings> store;
    std::unique_ptr<GameLoop> loop;
    fs::path dir;
};

// Back steps for the panels A (outermost) to D (innermost), in the given order of entries.
std::string backSteps(const std::vector<std::string>& order, bool backShown = true) {
    // The result is two entities ready for load(): the back button, shown or hidden as asked, and
    // the handler that refers to it by path.
    std::string steps;
    for (const auto& s : order) {
        if (!steps.empty()) steps += ", ";
        steps += s;
    }
    return std::string(R"({"name": "Back", "active": )") + (backShown ? "true" : "false") +
           R"(}, {"name": "Handler", "components": [{"type": "BackButtonHandler", "backButton": "/Back",
             "MenusCombinations": [)" +
           steps + "]}]}";
}
// Of the three steps only this outermost one sets isDisable, which hides the back button once A is
// reached.
const std::string kBtoA = R"({"DeactivateMenu": "/B", "ActivateMenu": "/A", "isDisable": true})";
const std::string kCtoB = R"({"DeactivateMenu": "/C", "ActivateMenu": "/B"})";
const std::string kDtoC = R"({"DeactivateMenu": "/D", "ActivateMenu": "/C"})";

// One key press walks the whole list once, taking each step whose panel is showing at that moment,
// so the order of the entries decides how far a press goes.
TEST_F(MenuParts, BackStepsOrderedOutwardsInStepOnePanelAndInwardsOutStepThroughTheChain) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        const char* shownAfterOneKey;
    };
    // With D open, outermost first passes over B and C, which are hidden, and ends with D to C.
    // Innermost first takes D to C, then finds C showing and goes on to B, and then to A, all on
    // one key.
    for (const Case& c : {Case{"outermost first", {kBtoA, kCtoB, kDtoC}, "/C"},
                          Case{"innermost first", {kDtoC, kCtoB, kBtoA}, "/A"}}) {
        SCOPED_TRACE(c.name);
        auto r = load(backSteps(c.order));
        ASSERT_TRUE(r.ok()) << joined(r);
        // A is shown in a freshly loaded scene; hiding it leaves D as the one open panel.
        scene().find("/A")->setActive(false);
        scene().find("/D")->setActive(true);
        escape();
        for (const char* p : {"/A", "/B", "/C", "/D"})
            EXPECT_EQ(shows(p), std::string(p) == c.shownAfterOneKey) << p;
        EXPECT_FALSE(Application::quitRequested());
    }
}

// The handler goes by whether the back button is showing: the first key takes the step from B to A
// and hides the button, and the second finds it hidden and quits.
TEST_F(MenuParts, AStepThatHidesTheBackButtonMakesTheNextBackKeyQuit) {
    auto r = load(backSteps({kBtoA}));
    ASSERT_TRUE(r.ok()) << joined(r);
    scene().find("/A")->setActive(false);
    scene().find("/B")->setActive(true);
    escape();
    EXPECT_TRUE(shows("/A"));
    EXPECT_FALSE(shows("/Back"));
    EXPECT_FALSE(Application::quitRequested());
    escape();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuParts, WithTheBackButtonHiddenTheBackKeyQuitsAtOnce) {
    auto r = load(backSteps({kBtoA}, false));
    ASSERT_TRUE(r.ok()) << joined(r);
    // With B open the listed step could be taken, so B still showing afterwards proves that the
    // key went to quitting instead.
    scene().find("/B")->setActive(true);
    escape();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(shows("/B")) << "no step is taken on the way out";
}

TEST_F(MenuParts, ABackStepNamingAnUnknownMemberOrNothingIsAnErrorWithItsPlace) {
    // Each entry has one mistake: the first misspells isDisable but names real panels, the second
    // names a panel that isn't there. Both must be reported from one load, each with its index in
    // the list.
    auto r = load(backSteps({R"({"DeactivateMenu": "/B", "ActivateMenu": "/A", "isDisabled": true})",
                             R"({"DeactivateMenu": "/Nowhere", "ActivateMenu": "/A"})"}));
    EXPECT_FALSE(r.ok());
    std::string all = joined(r);
    EXPECT_NE(
        all.find("MenusCombinations/0/isDisabled: unknown member (members: DeactivateMenu, ActivateMenu, "
                 "isDisable)"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("MenusCombinations/1/DeactivateMenu: no entity at \"/Nowhere\""), std::string::npos)
        << all;
}

TEST_F(MenuParts, TheLoadingCaptionCyclesThroughItsTextsFiveASecond) {
    auto r = load(R"({"name": "L", "components": [{"type": "loadingText", "loading": "/Caption:Text",
                      "TextArray": ["a", "b", "c", "d"]}]})");
    ASSERT_TRUE(r.ok()) << joined(r);
    // Runs of one caption, in frames, over 1.2 s at 60 frames a second.
    std::vector<std::pair<std::string, int>> runs;
    // 72 frames are two cycles of 36. A frame showing the same text as the one before lengthens
    // the current run, which works because neighbouring entries differ.
    for (int i = 0; i < 72; ++i) {
        frame();
        const std::string& t = scene().find("/Caption")->getComponent<Text>()->text;
        if (runs.empty() || runs.back().first != t)
            runs.push_back({t, 1});
        else
            ++runs.back().second;
    }
    // The seven runs compared below add up to 66 frames, so an eighth must have begun for the
    // seventh to be complete.
    ASSERT_GE(runs.size(), 8u);
    // The position moves from 0 to 3 in 0.6 s and then starts over. It rounds to 0 until 0.5,
    // which is 0.1 s or 6 frames, and to 1 from 0.5 to 1.5, which is 12 frames.
    const char* order[] = {"a", "b", "c", "d", "a", "b", "c"};
    // Rounded to the nearest entry, the first and last show for about half as long (0.1 s) as the
    // ones between (0.2 s); a cycle takes about 0.6 s.
    const int expected[] = {6, 12, 12, 6, 6, 12, 12};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(runs[i].first, order[i]) << i;
        EXPECT_NEAR(runs[i].second, expected[i], 1) << i;
    }
    // Four runs each one frame off could put a cycle four frames out; this holds the whole cycle
    // to one frame.
    EXPECT_NEAR(runs[0].second + runs[1].second + runs[2].second + runs[3].second, 36, 1);
}

TEST_F(MenuParts, LoadingTextNeedsACaption) {
    // The caption reference is valid, so the absent TextArray is the one thing wrong.
    auto r = load(R"({"name": "L", "components": [{"type": "loadingText", "loading": "/Caption:Text"}]})");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(joined(r).find("loadingText.TextArray needs at least one entry"), std::string::npos)
        << joined(r);
}

TEST_F(MenuParts, LevelButtonsRememberTheirSceneAndOpenTheSteeringPanel) {
    auto r = load(R"({"name": "L", "components": [{"type": "levelSelection", "ControlSelection": "/B",
                      "LevelSelectionParent": "/A"}]})");
    ASSERT_TRUE(r.ok()) << joined(r);
    frame();
    auto* levels = scene().find("/L")->getComponent<levelSelection>();
    // Differs from a real button name only in its first letter, and must leave both the level name
    // and the panels as they were.
    levels->OnButtonClick("level1");
    EXPECT_EQ(levelSelection::levelName, "") << "names are matched with their letter case";
    EXPECT_TRUE(shows("/A"));
    for (auto [button, level] : {std::pair{"Level1", "GamePlay"}, std::pair{"Level2", "cityGameplay"},
                                 std::pair{"Level3", "NightGameplay"}}) {
        // The click before swapped the two panels; without putting them back, the checks below
        // would pass on what that click left.
        scene().find("/A")->setActive(true);
        scene().find("/B")->setActive(false);
        levels->OnButtonClick(button);
        EXPECT_EQ(levelSelection::levelName, level);
        EXPECT_TRUE(shows("/B"));
        EXPECT_FALSE(shows("/A"));
    }
}

// The click is called directly and takes effect without a frame. A starts shown and the others
// hidden.
TEST_F(MenuParts, SteeringBackReturnsToTheEquipmentPanelAndStoresNothing) {
    auto r = load(R"({"name": "S", "components": [{"type": "ControlSelection", "LoadingMenuParent": "/C",
                      "ControlSelectionParent": "/A", "TotalCoinsParent": "/D", "EquipmentMenu": "/B"}]})");
    ASSERT_TRUE(r.ok()) << joined(r);
    scene().find("/S")->getComponent<ControlSelection>()->OnButtonClick("Back");
    EXPECT_FALSE(shows("/A"));
    EXPECT_TRUE(shows("/B"));
    EXPECT_FALSE(shows("/C"));
    // Asks for the key and not its value, since reading an absent setting gives its default and
    // would hide whether anything was written.
    EXPECT_FALSE(store->hasKey("control"));
    EXPECT_FALSE(SceneManager::hasPending());
}

TEST_F(MenuParts, TheEquipmentButtonsOpenTheShowroomsAndTheirModels) {
    // A to E are all taken, so the Caption entity serves as the parent of the gun models. The
    // picture lists may hold nulls, but they still need their three entries to load.
    auto r = load(R"({"name": "Q", "components": [{"type": "CurrentEquipment", "MainMenuParent": "/A",
                      "PlayerSelectionmenuParent": "/B", "currentequpmentmenu": "/C", "Gunselectionparent": "/D",
                      "vehicleMeshObjectParent": "/E", "gunMeshObjectParent": "/Caption",
                      "gunimages": [null, null, null], "vehicle": [null, null, null]}]})");
    ASSERT_TRUE(r.ok()) << joined(r);
    auto* eq = scene().find("/Q")->getComponent<CurrentEquipment>();
    struct Case {
        const char* name;
        std::vector<const char*> on, off;
    };
    for (const Case& c :
         {Case{"vehicle", {"/B", "/E"}, {"/C", "/Caption"}}, Case{"Gun", {"/D", "/Caption"}, {"/C", "/E"}},
          Case{"Back", {"/A"}, {"/C", "/E", "/Caption"}}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with C alone showing. The panels expected on must therefore have been
        // opened by the click, while of those expected off only C had to be closed; the rest had
        // to stay closed.
        for (const char* p : {"/A", "/B", "/D", "/E", "/Caption"})
            scene().find(p)->setActive(false);
        scene().find("/C")->setActive(true);
        eq->OnButtunClick(c.name);
        for (const char* p : c.on)
            EXPECT_TRUE(shows(p)) << p;
        for (const char* p : c.off)
            EXPECT_FALSE(shows(p)) << p;
    }
}

TEST_F(MenuParts, TheEquipmentPanelWantsAPictureForEveryVehicleAndGun) {
    // The vehicle list has its three pictures and the gun list one, so the message must come from
    // the guns.
    auto r = load(R"({"name": "Q", "components": [{"type": "CurrentEquipment", "gunimages": ["/A"],
                      "vehicle": ["/A", "/B", "/C"]}]})");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(joined(r).find("gunimages needs a picture for each of the 3 guns"), std::string::npos)
        << joined(r);
}

// Each test starts with a wallet already loaded, its text going to Caption and its panels being A
// to E.
class Wallet : public MenuParts {
  protected:
    void SetUp() override {
        // The base set-up comes first because load() writes into the folder it makes.
        MenuParts::SetUp();
        auto r =
            load(R"({"name": "W", "components": [{"type": "TotalCoins", "TotalCoinstext": "/Caption:Text",
            "MainMenuParent": "/A", "LoadingMenuParent": "/B", "PlayerSelectionParent": "/C",
            "StoreMenuParent": "/D", "InnAppMenuParent": "/E"}]})");
        // A fatal failure here keeps the test body from running, so wallet() is not called on a
        // scene that failed to load.
        ASSERT_TRUE(r.ok()) << joined(r);
    }
    TotalCoins& wallet() { return *scene().find("/W")->getComponent<TotalCoins>(); }
    std::string shown() { return scene().find("/Caption")->getComponent<Text>()->text; }
};

TEST_F(Wallet, AFreshInstallationHoldsEveryDefault) {
    frame();
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(TotalCoins::Static.get(), &wallet());
    EXPECT_EQ(StoredKeys::VehicleIndex.get(), 0);
    EXPECT_EQ(StoredKeys::gunindex.get(), 0);
    EXPECT_EQ(StoredKeys::control.get(), StoredKeys::kControlTilt);
    EXPECT_EQ(StoredKeys::BestDistance.get(), 0.0f);
    EXPECT_EQ(StoredKeys::PolicyAgreed.get(), 0);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(StoredKeys::Nitrous(v).get(), 0);
        EXPECT_EQ(StoredKeys::NitrousCost(v).get(), 100);
    }
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(StoredKeys::isPlayerPurchased(n).get(), 0);
    // Nitrous and NitrousCost count vehicles from 0 but their stored names count from 1, so index
    // 1 is "Nitrous2". The purchase keys use the same number in both. Changing a name would lose
    // what players have already stored.
    EXPECT_EQ(StoredKeys::Nitrous(1).name, "Nitrous2");
    EXPECT_EQ(StoredKeys::NitrousCost(2).name, "Nitrous3Cost");
    EXPECT_EQ(StoredKeys::isPlayerPurchased(3).name, "isPlayer3Purchased");
    EXPECT_EQ(StoredKeys::iscarPurchased(4).name, "iscar4Purchased");
}

// Each case sets the store directly while the cache still holds the last result. The second starts
// from 0 with -600 cached and must give 250, so the sum is made from the stored value.
TEST_F(Wallet, AddingAndSubtractingReachTheStoreThenTheCacheAndTheText) {
    struct Case {
        int start;
        int add, subtract;
        int expected;
    };
    // A balance may go below zero, as 400 less 1000 gives -600, but it stops at the ends of a
    // 32-bit int: 2147483000 plus 10000 stays at 2147483647, and the lower end is held likewise.
    for (Case c : {Case{400, 0, 1000, -600}, Case{0, 250, 0, 250}, Case{2147483000, 10000, 0, 2147483647},
                   Case{-2147483000, 0, 10000, -2147483647 - 1}}) {
        SCOPED_TRACE(c.start);
        store->setInt("TotalCoins", c.start);
        // A zero means that the call is left out. No frame runs afterwards, so the text must
        // change within the call itself.
        if (c.add) wallet().AddCoins(c.add);
        if (c.subtract) wallet().SubtractCoins(c.subtract);
        EXPECT_EQ(store->getInt("TotalCoins", 0), c.expected);
        EXPECT_EQ(wallet().totalCoins, c.expected);
        EXPECT_EQ(shown(), std::to_string(c.expected));
    }
}

TEST_F(Wallet, TheCacheGoesStaleWhenTheStoreChangesBehindItsBack) {
    // This frame fills the cache from the empty store, which is why totalCoins still reads 0 after
    // the 50 is stored, while getCoinCount reads the store and sees it.
    frame();
    store->setInt("TotalCoins", 50); // a rewarded ad pays into the store directly
    EXPECT_EQ(wallet().totalCoins, 0);
    EXPECT_EQ(wallet().getCoinCount(), 50);
    wallet().ClearCoins();
    EXPECT_EQ(wallet().getCoinCount(), 0);
    EXPECT_EQ(shown(), "0");
}

TEST_F(Wallet, TheCoinButtonHidesEveryPanelAndOpensTheCoinShop) {
    frame();
    // A is shown from the load; the other three are opened here so that hiding them can be seen.
    for (const char* p : {"/B", "/C", "/D"})
        scene().find(p)->setActive(true);
    wallet().OnButtonClic("buycoins");
    EXPECT_TRUE(shows("/A")) << "any other name does nothing";
    wallet().OnButtonClic("BuyCoins");
    for (const char* p : {"/A", "/B", "/C", "/D"})
        EXPECT_FALSE(shows(p)) << p;
    EXPECT_TRUE(shows("/E"));
}

} // namespace
