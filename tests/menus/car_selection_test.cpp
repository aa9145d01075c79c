// The 3D car-selection screen on a small scene: paging by released pointer rays, the pressed
// look, the texts and buttons of each car, the purchase thresholds, play, and its debugging keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "menus/carSelection.h"
#include "platform/app/application.h"
#include "platform/app/game_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "progress/StoredKeys.h"
#include "progress/TotalCoins.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// Writes a small JSON scene to a temporary folder, loads it into a fresh GameLoop and plays it
// frame by frame with fed pointer and key input. Each test calls load(), runs one frame so the
// screen can start, then clicks at points projected through the scene's camera and reads back
// texts, textures and active flags. What outlives a load is the in-memory store and the static
// carSelection::carIndex, so tests that load more than once set the index before each load. Values
// meant to be there from the start go into the store before load().
std::string button(const char* name, float x, float y) {
    return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) +
           R"(, 10], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "texture": "noise"}]})";
}

class CarSelection : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    // The store becomes current before any scene exists, so components find the test's values when
    // they start.
    void SetUp() override {
        store = StoredSettings::inMemory();
        StoredSettings::setCurrent(store.get());
        dir = testTempPath("rr-carsel");
        fs::create_directories(dir);
    }
    // The order matters: the loop goes first, while its components can still reach the store, then
    // the current pointer is cleared before the store itself is freed with the fixture.
    void TearDown() override {
        loop.reset();
        StoredSettings::setCurrent(nullptr);
        fs::remove_all(dir);
    }
    // The selection argument is raw JSON pasted after headingText inside the carSelection
    // component, so it must begin with a comma. A key given there appears a second time in the
    // same object, and the scene check test relies on that later value being the one taken.
    SceneLoadResult load(const std::string& selection = "") {
        std::string cars;
        for (int i = 0; i < 6; ++i)
            cars += std::string(i ? ", " : "") + R"({"name": "Car)" + std::to_string(i) + R"(", "active": )" +
                    (i == 0 ? "true" : "false") + "}";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when loadSceneFile reads it below. The play and buycar buttons share
        // one position, which works because the screen shows one of them at a time.
        std::ofstream(dir / "T.json") << R"({"entities": [
            {"name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Ground", "position": [0, -3, 10], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Coins", "components": [{"type": "Text"}]},
            {"name": "Wallet", "components": [{"type": "TotalCoins", "TotalCoinstext": "/Coins:Text"}]},
            {"name": "PopUp", "active": false}, {"name": "Shop", "active": false}, {"name": "Loading", "active": false},
            {"name": "Cars", "children": [)" +
                                             cars + R"(]},
            {"name": "Heading", "components": [{"type": "TextMesh"}]},
            {"name": "Speed", "components": [{"type": "TextMesh"}]},
            {"name": "Price", "components": [{"type": "TextMesh"}]},
            {"name": "Screen", "components": [{"type": "carSelection", "uiCamera": "/Cam:Camera",
                "buttonRenders": ["/Screen/next:MeshRenderer", "/Screen/previous:MeshRenderer",
                    "/Screen/Buttons/play:MeshRenderer", "/Screen/Buttons/buycar:MeshRenderer", "/Screen/wwq:MeshRenderer"],
                "buttonTexture": ["noise", "stripes"],
                "buyButton": "/Screen/Buttons/buycar", "playButton": "/Screen/Buttons/play",
                "buyPopUp": "/PopUp", "InAPPMenu": "/Shop", "loadingLevelObj": "/Loading",
                "carMeshObjs": ["/Cars/Car0", "/Cars/Car1", "/Cars/Car2", "/Cars/Car3", "/Cars/Car4", "/Cars/Car5"],
                "carSpeedDisplayText": "/Speed:TextMesh", "carPriceDisplayText": "/Price:TextMesh",
                "headingText": "/Heading:TextMesh")" +
                                             selection + R"(}],
             "children": [)" + button("next", 3, 0) +
                                             "," + button("previous", -3, 0) + "," + button("wwq", 0, 2) +
                                             R"(, {"name": "Buttons", "children": [)" +
                                             button("play", 0, -1.5f) + "," + button("buycar", 0, -1.5f) +
                                             "]}]}]}";
        // Replacing the loop destroys the previous scene, so entity pointers taken before a second
        // load() are no longer valid.
        loop = std::make_unique<GameLoop>();
        return loadSceneFile(loop->scene(), dir / "T.json");
    }
    void frame(const std::function<void()>& input = {}) { loop->frame(1.0f / 60, input); }
    Entity* find(const char* path) { return loop->scene().find(path); }
    // Projects the entity's centre for a 1280 by 720 screen. The path is not checked: a wrong one
    // crashes the test instead of failing it.
    Vec3 screenPointOf(const char* path) {
        return find("/Cam")->getComponent<Camera>()->worldToScreenPoint(find(path)->position(), 1280, 720);
    }
    // The pointer stays down after this frame, so a test can look at the pressed state before it
    // calls release().
    void press(Vec3 p) {
        frame([&] { Input::Feed::pointerDown(0, p.x, p.y); });
    }
    void release(Vec3 p) {
        frame([&] { Input::Feed::pointerUp(0, p.x, p.y); });
    }
    void click(const char* path) {
        press(screenPointOf(path));
        release(screenPointOf(path));
    }
    std::string text(const char* path) { return find(path)->getComponent<TextMesh>()->text; }
    std::string look(const char* path) { return find(path)->getComponent<MeshRenderer>()->texture.name; }
    // Reads the entity's own flag and ignores its parents, so a hidden parent does not change the
    // answer.
    bool shows(const char* path) { return find(path)->activeSelf(); }

    std::unique_ptr<StoredSettings> store;
    std::unique_ptr<GameLoop> loop;
    fs::path dir;
};

TEST_F(CarSelection, ItSaysWhereItIsAttached) {
    LogCapture log;
    ASSERT_TRUE(load().ok());
    frame();
    EXPECT_TRUE(log.contains("carSelection is Attached to Screen"));
}

TEST_F(CarSelection, MissingButtonsOrLooksAreASceneCheckError) {
    // One texture leaves nothing at index 1, and one renderer is four short. Both faults are given
    // at once to prove that the check reports them together and does not stop at the first.
    SceneLoadResult r =
        load(R"(, "buttonTexture": ["noise"], "buttonRenders": ["/Screen/next:MeshRenderer"])");
    ASSERT_FALSE(r.ok());
    std::string all;
    for (const auto& e : r.errors)
        all += e + "\n";
    EXPECT_NE(all.find("five buttons"), std::string::npos) << all;
    EXPECT_NE(all.find("pressed look"), std::string::npos) << all;
}

struct Page {
    const char* heading;
    const char* speed;
    const char* price;
};
// In the order of carIndex. The texts are compared exactly, so the uneven spaces and capitals are
// part of what is expected.
const Page kPages[] = {
    {"MODEL : Hunter ", "Top speed : 120 kmh", "PRice  :    FREE "},
    {"MODEL : Eagle", "Top speed : 130 kmh", "PRice  :     1000 "},
    {"MODEL : Racer ", "Top speed : 130 kmh", "PRice  :     3000 "},
    {"MODEL : Racer-X", "Top speed : 140 kmh", "PRice  :     4000 "},
    {"MODEL : F1-Bike", "Top speed : 160 kmh", "PRice  :     5000 "},
    {"MODEL : Truck", "Top speed : 180 kmh", "PRice  :     7000 "},
};

TEST_F(CarSelection, NextPagesThroughTheSixCarsAndWrapsRound) {
    ASSERT_TRUE(load().ok());
    frame();
    // Seven clicks go one past the wrap: the sixth gives 6 % 6 = 0, the first car again, and the
    // seventh gives 1, so paging still works after it.
    for (int k = 1; k <= 7; ++k) {
        click("/Screen/next");
        int i = k % 6;
        SCOPED_TRACE(i);
        EXPECT_EQ(carSelection::carIndex, i);
        EXPECT_EQ(text("/Heading"), kPages[i].heading);
        EXPECT_EQ(text("/Speed"), kPages[i].speed);
        EXPECT_EQ(text("/Price"), kPages[i].price);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(shows(("/Cars/Car" + std::to_string(c)).c_str()), c == i);
        // Only the first car is ever free: nothing sets the others' flags.
        EXPECT_EQ(shows("/Screen/Buttons/play"), i == 0);
        EXPECT_EQ(shows("/Screen/Buttons/buycar"), i != 0);
    }
}

TEST_F(CarSelection, PreviousFromTheFirstCarShowsTheLast) {
    ASSERT_TRUE(load().ok());
    frame();
    click("/Screen/previous");
    EXPECT_EQ(carSelection::carIndex, 5);
    EXPECT_EQ(text("/Heading"), "MODEL : Truck");
}

TEST_F(CarSelection, ACarWhoseFlagIsSetShowsPlay) {
    // The number in the key is the index counted from 0, so this is the Racer, reached by two
    // clicks on next.
    store->setInt("iscar2Purchased", 1);
    ASSERT_TRUE(load().ok());
    frame();
    click("/Screen/next");
    click("/Screen/next");
    EXPECT_TRUE(shows("/Screen/Buttons/play"));
    EXPECT_FALSE(shows("/Screen/Buttons/buycar"));
}

TEST_F(CarSelection, APressedButtonLooksPressedUntilThePointerIsReleasedAnywhere) {
    ASSERT_TRUE(load().ok());
    frame();
    press(screenPointOf("/Screen/wwq"));
    EXPECT_EQ(look("/Screen/wwq"), "stripes");
    EXPECT_EQ(look("/Screen/next"), "noise");
    // The release point lies near a corner of the screen, away from the buttons, so the normal
    // look must come back without a hit.
    release({5, 5, 0}); // over nothing
    EXPECT_EQ(look("/Screen/wwq"), "noise");
    EXPECT_EQ(carSelection::carIndex, 0) << "wwq has no action";
}

TEST_F(CarSelection, APressEndingOnAnotherButtonRunsThatOne) {
    ASSERT_TRUE(load().ok());
    frame();
    // The index tells which button acted: previous would wrap from 0 to 5, next gives 1.
    press(screenPointOf("/Screen/previous"));
    release(screenPointOf("/Screen/next"));
    EXPECT_EQ(carSelection::carIndex, 1);
}

TEST_F(CarSelection, AnyColliderHitClicksAndIsLoggedAndNothingHitIsNothing) {
    ASSERT_TRUE(load().ok());
    frame();
    LogCapture log;
    // The point lies on the top face of the Ground box: its centre is at y -3 and it is 1 high, so
    // the top is at -2.5. At x 6 it is clear of the buttons.
    press(find("/Cam")->getComponent<Camera>()->worldToScreenPoint({6, -2.5f, 14}, 1280, 720));
    EXPECT_TRUE(log.contains("mouse hit on Ground"));
    // Without this the Ground line from the first press would still be found by the check below.
    log.clear();
    press({640, 5, 0}); // the sky
    EXPECT_FALSE(log.contains("mouse hit on"));
}

struct BuyCase {
    int car;
    int coins;
    bool popUp, shop;
};

TEST_F(CarSelection, BuyOpensThePopUpFromTheCarsThresholdAndTheCoinShopBelowIt) {
    // Cars 2 and 5 are tried on both sides of their thresholds: 2999 is one coin short for car 2,
    // and 5999 for car 5. Car 1 with exactly 1000 shows that reaching the threshold is enough.
    const BuyCase cases[] = {{2, 3500, true, false}, {2, 2999, false, true}, {5, 6000, true, false},
                             {5, 5999, false, true}, {1, 1000, true, false}, {4, 4999, false, true}};
    for (const BuyCase& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car) + " with " + std::to_string(c.coins));
        // The index survives the reload. Left at 2 by the first case, two more clicks would end on
        // car 4 instead of car 2.
        carSelection::carIndex = 0;
        store->setInt("TotalCoins", c.coins);
        // A fresh scene for each case also brings the pop-up and the shop back to inactive.
        ASSERT_TRUE(load().ok());
        frame();
        for (int k = 0; k < c.car; ++k)
            click("/Screen/next");
        click("/Screen/Buttons/buycar");
        EXPECT_EQ(shows("/PopUp"), c.popUp);
        EXPECT_EQ(shows("/Shop"), c.shop);
        EXPECT_EQ(store->getInt("TotalCoins", 0), c.coins) << "nothing is charged here";
    }
}

TEST_F(CarSelection, BuyOnTheFreeCarDoesNothing) {
    ASSERT_TRUE(load().ok());
    frame();
    // Called directly because the buy button is hidden on the first car: a click at its place
    // would hit play.
    find("/Screen")->getComponent<carSelection>()->purchasecars();
    EXPECT_FALSE(shows("/PopUp"));
    EXPECT_FALSE(shows("/Shop"));
}

TEST_F(CarSelection, PlayHandsOverToTheLoadingEntity) {
    ASSERT_TRUE(load().ok());
    frame();
    click("/Screen/Buttons/play");
    EXPECT_TRUE(shows("/Loading"));
    EXPECT_FALSE(shows("/Screen"));
}

TEST_F(CarSelection, TheDebuggingKeysWorkOnlyInDeveloperMode) {
    ASSERT_TRUE(load().ok());
    frame();
    // Down and up get a frame each, so the key is released again before the next tap.
    auto tap = [&](const char* key) {
        frame([&] { Input::Feed::keyDown(key); });
        frame([&] { Input::Feed::keyUp(key); });
    };
    tap("P");
    EXPECT_EQ(store->getInt("TotalCoins", 0), 0);
    Application::Control::setDevMode(true);
    tap("P");
    EXPECT_EQ(store->getInt("TotalCoins", 0), 999999 + 10000) << "the wallet's own P key adds its 10000 too";
    EXPECT_EQ(find("/Coins")->getComponent<Text>()->text, "1009999");
    // Gives the Q key something to wipe. The check asks hasKey because reading a default of 0
    // could not tell a deleted key from a stored 0.
    store->setInt("iscar1Purchased", 1);
    tap("Q");
    EXPECT_FALSE(store->hasKey("iscar1Purchased"));
}

} // namespace

namespace {

TEST_F(CarSelection, ComingBackShowsTheCarTheIndexPointsAt) {
    // Set before the load, as the index would stand after a visit to another scene. The scene file
    // has Car0 active, so the screen itself must switch to Car3.
    carSelection::carIndex = 3;
    ASSERT_TRUE(load().ok());
    frame();
    EXPECT_TRUE(shows("/Cars/Car3"));
    EXPECT_FALSE(shows("/Cars/Car0"));
    EXPECT_EQ(text("/Heading"), "MODEL : Racer-X");
    EXPECT_TRUE(shows("/Screen/Buttons/buycar"));
    // The file gives the TextMesh entities no text, so the heading found here can come only from
    // the screen, without a click.
    carSelection::carIndex = 0;
    ASSERT_TRUE(load().ok());
    frame();
    EXPECT_EQ(text("/Heading"), "MODEL : Hunter ") << "the first car's texts from the start";
}

} // namespace
