// The classic garage and its test drive on the game's own scenes: the way in from the main menu and
// back, paging by the pointer, the pop-ups and the back key, and a test drive that skids, stops at
// the yard's wall and returns to the garage.
#include <gtest/gtest.h>

#include "gameplay/Car.h"
#include "gameplay/SkidTrail.h"
#include "menus/carSelection.h"
#include "platform/app/application.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_mesh.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class Garage : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        carSelection::carIndex = 0;
        Canvas::setScreenSize(1280, 720);
    }
    void TearDown() override {
        carSelection::carIndex = 0;
        GameFixture::TearDown();
    }
    void click(const std::string& name) {
        ASSERT_TRUE(Button::clickByName(scene(), name))
            << "no active button \"" << name << "\" in " << scene().name;
        frames(2);
    }
    void key(const char* k) {
        frames(1, [k] { Input::Feed::keyDown(k); });
        frames(2, [k] { Input::Feed::keyUp(k); });
    }
    // A press and release of the pointer over a 3D button of the garage.
    void tap3d(const char* path) {
        Camera* cam = scene().find("/Camera")->getComponent<Camera>();
        Vec3 p = cam->worldToScreenPoint(scene().find(path)->position(), 1280, 720);
        frames(1, [&] { Input::Feed::pointerDown(0, p.x, p.y); });
        frames(1, [&] { Input::Feed::pointerUp(0, p.x, p.y); });
    }
    bool shows(const char* path) {
        Entity* e = scene().find(path);
        EXPECT_NE(e, nullptr) << path;
        return e && e->activeInHierarchy();
    }
    std::string heading() { return scene().find("/Selection/Heading")->getComponent<TextMesh>()->text; }
};

TEST_F(Garage, TheMainMenusClassicButtonLeadsInAndTheBackKeyLeadsOut) {
    load("Mainmenu");
    frames(1);
    click("Garage");
    frames(2);
    ASSERT_EQ(scene().name, "Garage");
    EXPECT_EQ(heading(), "MODEL : Hunter ");
    EXPECT_TRUE(shows("/Showroom/Podium/Cars/Car0"));
    key("Escape");
    EXPECT_EQ(scene().name, "Mainmenu");
}

TEST_F(Garage, ThePointerPagesThroughTheCarsAndBuyOpensThePopUpOrTheShop) {
    store->setInt("TotalCoins", 3500);
    load("Garage");
    frames(2);
    tap3d("/Selection/next");
    EXPECT_EQ(heading(), "MODEL : Eagle");
    EXPECT_TRUE(shows("/Showroom/Podium/Cars/Car1"));
    EXPECT_TRUE(shows("/Selection/Buy/buycar"));
    EXPECT_FALSE(shows("/Selection/Buy/play"));
    tap3d("/Selection/next");
    tap3d("/Selection/Buy/buycar");
    EXPECT_TRUE(shows("/Canvas/BuyPopUp")) << "3500 coins reach the Racer's 3000";
    // The back key closes the pop-up before it leaves the garage.
    key("Escape");
    EXPECT_FALSE(shows("/Canvas/BuyPopUp"));
    EXPECT_EQ(scene().name, "Garage");
    tap3d("/Selection/next");
    tap3d("/Selection/Buy/buycar");
    EXPECT_TRUE(shows("/Canvas/CoinShop")) << "but not the Racer-X's 4000";
    click("Close");
    EXPECT_FALSE(shows("/Canvas/CoinShop"));
    tap3d("/Selection/previous");
    EXPECT_EQ(heading(), "MODEL : Racer ");
}

TEST_F(Garage, ATestDriveSkidsStopsAtTheWallForGoodAndReturnsToTheGarage) {
    load("Garage");
    frames(2);
    tap3d("/Selection/Buy/play");
    frames(3);
    ASSERT_EQ(scene().name, "TestDrive");
    Car* car = Car::Static.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(&car->entity(), scene().find("/Cars/Car0")) << "the car chosen in the garage";
    // Weaving from side to side until the car meets a wall.
    int detachedMarks = 0;
    for (int i = 0; i < 60 * 20 && !car->frozen(); ++i) {
        float tilt = (i / 70) % 2 ? -1.0f : 1.0f;
        frames(1, [tilt] { Input::Feed::acceleration({tilt, 0, 0}); });
    }
    ASSERT_TRUE(car->frozen()) << "the yard's walls stop it";
    // Detached marks lie at the top of the scene.
    for (Entity* e : scene().roots())
        if (e->name == "SkidMark" && e->getComponent<SkidTrail>()) ++detachedMarks;
    EXPECT_GT(detachedMarks, 0) << "marks left where the tyres slid";
    Vec3 at = car->entity().position();
    seconds(2, [] { Input::Feed::acceleration({1, 0, 0}); });
    EXPECT_EQ(car->entity().position(), at) << "stopped for good";
    key("Escape");
    EXPECT_EQ(scene().name, "Garage");
}

} // namespace

namespace {

TEST_F(Garage, TheYardDrivesTheCarChosenInTheGarageOrTheFirstWhenItHasNoSuch) {
    for (auto [chosen, driven] : {std::pair{4, "/Cars/Car4"}, std::pair{9, "/Cars/Car0"}}) {
        carSelection::carIndex = chosen;
        load("TestDrive");
        frames(2);
        ASSERT_NE(Car::Static.get(), nullptr);
        EXPECT_EQ(&Car::Static->entity(), scene().find(driven)) << chosen;
        for (int i = 0; i < 6; ++i) {
            std::string path = "/Cars/Car" + std::to_string(i);
            EXPECT_EQ(scene().find(path.c_str())->activeSelf(), path == driven) << path;
        }
    }
}

} // namespace
