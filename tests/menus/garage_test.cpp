// The classic garage and its test drive on the game's own scenes: the way in from the main menu and
// back, paging by the pointer, the pop-ups and the back key, and a test drive that skids, stops at
// the yard's wall and returns to the garage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gameplay/Car.h"
#include "gameplay/SkidTrail.h"
#include "menus/carSelection.h"
#include "platform/app/application.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_mesh.h"
#include "presentation/MusicController.h"
#include "presentation/SoundController.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class Garage : public GameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        Canvas::setScreenSize(1280, 720);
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
    ASSERT_TRUE(load("Mainmenu"));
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
    ASSERT_TRUE(load("Garage"));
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
    ASSERT_TRUE(load("Garage"));
    frames(2);
    tap3d("/Selection/Buy/play");
    frames(3);
    ASSERT_EQ(scene().name, "TestDrive");
    Car* car = Car::Static.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(&car->entity(), scene().find("/Cars/Car0")) << "the car chosen in the garage";
    // The yard is big enough to drive round in: weaving from side to side for 25 s meets no wall.
    Camera* view = scene().find("/Camera")->getComponent<Camera>();
    int detachedMarks = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        float tilt = (i / 70) % 2 ? -1.0f : 1.0f;
        frames(1, [tilt] { Input::Feed::acceleration({tilt, 0, 0}); });
        if (i % 60 == 0) {
            // The camera chases it: behind it, above it and looking its way.
            Vec3 to = car->entity().position() - view->entity().position();
            ASSERT_LT(std::hypot(to.x, to.z), 14) << "at frame " << i;
            ASSERT_GT(-to.y, 1.5f);
            Vec3 seen = view->worldToScreenPoint(car->entity().position(), 1280, 720);
            EXPECT_GT(seen.z, 0) << "in front of the camera";
            EXPECT_NEAR(seen.x, 640, 400) << "in view";
        }
    }
    ASSERT_FALSE(car->frozen()) << "no wall in 25 s of driving round";
    // Held level it runs on until it meets a wall, and that stops it.
    frames(1, [] { Input::Feed::acceleration({0, 0, 0}); });
    until([&] { return car->frozen(); }, 60);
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

// The garage and the yard sound like the rest of the game: each has its theme; in the yard the
// engine note rises with the car's speed and falls back once a wall has stopped it, and the tyres
// squeal while they slide and fall quiet when they grip.
TEST_F(Garage, TheGarageHasItsThemeAndTheYardItsEngineSqueal) {
    ASSERT_TRUE(load("Garage"));
    frames(2);
    EXPECT_NE(scene().find("/Music")->getComponent<MusicController>(), nullptr);
    ASSERT_TRUE(load("TestDrive"));
    frames(2);
    EXPECT_NE(scene().find("/Music")->getComponent<MusicController>(), nullptr);
    SoundController* sound = SoundController::Static.get();
    ASSERT_NE(sound, nullptr);
    AudioSource* engine = sound->bgSound.get();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->clip.name, "engine");
    EXPECT_TRUE(engine->isPlaying());
    float atRest = engine->pitch;
    seconds(4);
    EXPECT_GT(engine->pitch, atRest + 0.5f) << "the note rises as the car speeds up";
    AudioSource* squeal = scene().find("/Sound/Skid")->getComponent<AudioSource>();
    EXPECT_EQ(squeal->clip.name, "skid");
    EXPECT_LT(squeal->volume, 0.05f) << "quiet while the tyres grip";
    float loudest = 0;
    for (int i = 0; i < 120; ++i) {
        float tilt = (i / 40) % 2 ? -1.0f : 1.0f;
        frames(1, [tilt] { Input::Feed::acceleration({tilt, 0, 0}); });
        loudest = std::max(loudest, squeal->volume);
    }
    EXPECT_GT(loudest, 0.2f) << "a hard swerve squeals";
    frames(1, [] { Input::Feed::acceleration({0, 0, 0}); });
    Car* car = Car::Static.get();
    until([&] { return car->frozen(); }, 60);
    ASSERT_TRUE(car->frozen());
    seconds(1);
    EXPECT_NEAR(engine->pitch, atRest, 1e-3) << "stopped, the engine idles";
    EXPECT_LT(squeal->volume, 0.05f);
}

// Every car, held level from its start, takes a good while to reach the far wall.
TEST_F(Garage, EveryCarDrivesFlatOutForTwentySecondsBeforeTheFarWall) {
    for (int chosen = 0; chosen < 6; ++chosen) {
        carSelection::carIndex = chosen;
        ASSERT_TRUE(load("TestDrive"));
        frames(2);
        Car* car = Car::Static.get();
        ASSERT_NE(car, nullptr);
        double took = until([&] { return car->frozen(); }, 60);
        EXPECT_GE(took, 20) << "car " << chosen;
        EXPECT_TRUE(car->frozen()) << "car " << chosen << " reaches the far wall in the end";
    }
}

TEST_F(Garage, TheYardDrivesTheCarChosenInTheGarageOrTheFirstWhenItHasNoSuch) {
    for (auto [chosen, driven] : {std::pair{4, "/Cars/Car4"}, std::pair{9, "/Cars/Car0"}}) {
        carSelection::carIndex = chosen;
        ASSERT_TRUE(load("TestDrive"));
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
