// Every way out of every scene, as a player takes it (the back key, Home, play again, quit, the
// buttons that lead on): the scene it leads to must run (its time goes on) and take the player's
// next input. A scene that inherits a stopped clock or waits on nothing is a soft-lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameplay/GameController.h"
#include "menus/carSelection.h"
#include "menus/levelSelection.h"
#include "platform/app/application.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

class SceneExits;

struct Exit {
    const char* label;
    const char* from;
    // Brings the scene to the moment of leaving (a run to its scorecard), then leaves.
    std::function<void(SceneExits&)> leave;
    // The scene it leads to; empty when the way out is the app's end.
    const char* to;
};
void PrintTo(const Exit& e, std::ostream* os) {
    *os << e.label;
}

class SceneExits : public GameFixture, public ::testing::WithParamInterface<Exit> {
  public:
    using GameFixture::click;
    using GameFixture::frames;
    using GameFixture::key;
    using GameFixture::seconds;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        Canvas::setScreenSize(1280, 720);
        store->setInt("PolicyAgreed", 1);
    }

    void tap(float x, float y) {
        frames(1, [&] { Input::Feed::pointerDown(0, x, y); });
        frames(1, [&] { Input::Feed::pointerUp(0, x, y); });
    }
    // A press and release of the pointer over one of the garage's 3D buttons.
    void tap3d(const char* path) {
        Camera* cam = scene().find("/Camera")->getComponent<Camera>();
        Vec3 p = cam->worldToScreenPoint(scene().find(path)->position(), 1280, 720);
        tap(p.x, p.y);
    }
    bool shows(const char* path) {
        Entity* e = scene().find(path);
        return e && e->activeInHierarchy();
    }
    void reach(const char* name) {
        until([&] { return scene().name == name; }, 10);
        ASSERT_EQ(scene().name, name);
    }
    // A run that nobody steers, to its scorecard: the first car ends it.
    void toTheScorecard() {
        until([] { return GameController::Static.get() && GameController::Static->isgameOver; }, 45);
        ASSERT_TRUE(GameController::Static.get() && GameController::Static->isgameOver);
        until([] { return Time::timeScale() == 0; }, 3);
        ASSERT_EQ(Time::timeScale(), 0) << "the scorecard stands on a stopped scene";
        until([&] { return shows("/Canvas/GameEndMenu/Panel/Buttons/PlayAgain"); }, 10);
    }
    void runSetUp(const char* level) {
        click("Play");
        click("ControlSelectionMenu");
        click(level);
        click("ButtonLayout");
    }

    // The scene it reached answers as a player expects: its clock runs and the next input works.
    void answers() {
        const std::string name = scene().name;
        const float before = Time::timeSinceLevelLoad();
        seconds(0.5);
        ASSERT_GT(Time::timeSinceLevelLoad(), before) << name << "'s time stands still";
        if (name == "Splash") {
            tap(640, 360);
            frames(2);
            EXPECT_EQ(scene().name, "Mainmenu") << "a touch on the splash leads on";
        } else if (name == "Mainmenu") {
            click("Play");
            EXPECT_TRUE(shows("/Canvas/EquipmentPanel")) << "the menu takes a press";
        } else if (name == "GamePlay" || name == "cityGameplay" || name == "NightGameplay") {
            seconds(3); // the start prompt, then the HUD
            click("Pause");
            EXPECT_TRUE(shows("/Canvas/PauseMenu")) << name << " takes the pause";
        } else if (name == "Garage") {
            key("Escape");
            frames(2);
            EXPECT_EQ(scene().name, "Mainmenu") << "the garage takes the back key";
        } else if (name == "TestDrive") {
            click("Garage");
            frames(2);
            EXPECT_EQ(scene().name, "Garage") << "the yard takes a press";
        } else {
            ADD_FAILURE() << "no check of what " << name << " answers";
        }
    }
};

TEST_P(SceneExits, TheSceneItLeadsToRunsAndTakesInput) {
    const Exit& e = GetParam();
    if (std::string(e.from) == "PrivacyGate") store->setInt("PolicyAgreed", 0);
    ASSERT_TRUE(load(e.from));
    frames(1);
    ASSERT_NO_FATAL_FAILURE(e.leave(*this));
    if (!*e.to) {
        EXPECT_TRUE(Application::quitRequested()) << "this way out ends the app";
        return;
    }
    ASSERT_NO_FATAL_FAILURE(reach(e.to));
    EXPECT_GT(Time::timeScale(), 0) << e.to << " inherited a stopped clock";
    answers();
}

const Exit kExits[] = {
    {"GateContinue", "PrivacyGate", [](SceneExits& t) { t.click("Continue"); }, "Splash"},
    {"GateQuit", "PrivacyGate", [](SceneExits& t) { t.click("Quit"); }, ""},
    {"SplashWaits", "Splash", [](SceneExits& t) { t.seconds(2.5); }, "Mainmenu"},
    {"SplashTouched", "Splash", [](SceneExits& t) { t.tap(640, 360); }, "Mainmenu"},
    {"MenuBackKeyQuits", "Mainmenu", [](SceneExits& t) { t.key("Escape"); }, ""},
    {"MenuToTheHighway", "Mainmenu", [](SceneExits& t) { t.runSetUp("Level1"); }, "GamePlay"},
    {"MenuToTheCity", "Mainmenu", [](SceneExits& t) { t.runSetUp("Level2"); }, "cityGameplay"},
    {"MenuToTheNightRoad", "Mainmenu", [](SceneExits& t) { t.runSetUp("Level3"); }, "NightGameplay"},
    {"MenuToTheGarage", "Mainmenu", [](SceneExits& t) { t.click("Garage"); }, "Garage"},
    {"PauseHome", "GamePlay",
     [](SceneExits& t) {
         t.seconds(3);
         t.click("Pause");
         t.click("Home");
     },
     "Mainmenu"},
    {"PauseBackKeyResumesAndStays", "GamePlay",
     [](SceneExits& t) {
         t.seconds(3);
         t.click("Pause");
         t.key("Escape");
     },
     "GamePlay"},
    {"ScorecardPlayAgain", "GamePlay",
     [](SceneExits& t) {
         t.toTheScorecard();
         t.click("PlayAgain");
     },
     "GamePlay"},
    {"ScorecardHome", "GamePlay",
     [](SceneExits& t) {
         t.toTheScorecard();
         t.click("Home");
     },
     "Mainmenu"},
    {"ScorecardBackKey", "GamePlay",
     [](SceneExits& t) {
         t.toTheScorecard();
         t.key("Escape");
     },
     "Splash"},
    {"CityScorecardBackKey", "cityGameplay",
     [](SceneExits& t) {
         t.toTheScorecard();
         t.key("Escape");
     },
     "Splash"},
    {"NightScorecardHome", "NightGameplay",
     [](SceneExits& t) {
         t.toTheScorecard();
         t.click("Home");
     },
     "Mainmenu"},
    {"GarageBackKey", "Garage", [](SceneExits& t) { t.key("Escape"); }, "Mainmenu"},
    {"GarageBackButton", "Garage", [](SceneExits& t) { t.click("BackButton"); }, "Mainmenu"},
    {"GarageTestDrive", "Garage",
     [](SceneExits& t) {
         t.frames(2);
         t.tap3d("/Selection/Buy/play");
     },
     "TestDrive"},
    {"TestDriveBackKey", "TestDrive", [](SceneExits& t) { t.key("Escape"); }, "Garage"},
    {"TestDriveGarage", "TestDrive", [](SceneExits& t) { t.click("Garage"); }, "Garage"},
    {"TestDriveAgain", "TestDrive", [](SceneExits& t) { t.click("Again"); }, "TestDrive"},
};

INSTANTIATE_TEST_SUITE_P(Ways, SceneExits, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
