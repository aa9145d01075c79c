// The journey around the run on the game's own scenes: the privacy gate, the splash, the menu's
// panels and back key, the run set-up, and the way back from a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "gameplay/GameController.h"
#include "hud/Zub_IngameUiControl.h"
#include "menus/levelSelection.h"
#include "platform/app/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/TotalCoins.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Plays the game's own scenes from the first one to the menu, into a run and back, using named
// buttons, keys and fed touches. A test usually stores what a player would have saved, loads a
// scene, lets a frame pass so its components start, and then acts. Results are read from the
// scene's name, the visible panels, the stored keys and the time scale. A scene change takes
// effect as frames run, so the number of frames between an action and its check matters.
class FrontEnd : public GameFixture {
  protected:
    std::string text(const char* path) { return scene().find(path)->getComponent<Text>()->text; }
    // The menu scene as a player reaches it, one frame in.
    void menu() {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap menu() in ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_TRUE(load("Mainmenu"));
        frames(1);
    }
};

// What the store holds of the consent at start, and whether the gate shows for it.
struct ConsentCase {
    // Empty means that the key is absent, which is a different case from a stored 0.
    std::optional<int> stored;
    bool gateShows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConsentCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << (c.stored ? std::to_string(*c.stored) : "absent");
}

class ConsentAtStart : public FrontEnd, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentAtStart, TheGateShowsUntilTheConsentIsGivenThenTheSplashFollowsUnasked) {
    const ConsentCase& c = GetParam();
    // Written before the first scene loads, since the gate decides at its start.
    if (c.stored) store->setInt("PolicyAgreed", *c.stored);
    ASSERT_TRUE(SceneManager::loadNow(scene(), 0));
    frames(2);
    EXPECT_EQ(scene().name, c.gateShows ? "PrivacyGate" : "Splash");
}

// The stored 2 shows that consent means exactly 1 and not just any value other than 0.
INSTANTIATE_TEST_SUITE_P(Stored, ConsentAtStart,
                         ::testing::Values(ConsentCase{std::nullopt, true}, ConsentCase{0, true},
                                           ConsentCase{2, true}, ConsentCase{1, false}),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) {
                             // These become part of the test names, which may hold only letters,
                             // digits and underscores and must be unique. A negative stored value
                             // would put a minus sign in the name and be refused.
                             return info.param.stored ? "Stored" + std::to_string(*info.param.stored)
                                                      : std::string("Absent");
                         });

TEST_F(FrontEnd, ContinueStoresTheConsentAndLoadsTheSplash) {
    ASSERT_TRUE(SceneManager::loadNow(scene(), 0));
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Gate"));
    click("OnClickContinueButton");
    EXPECT_EQ(scene().name, "Splash");
    // The default is 0, so a 1 can come only from the store.
    EXPECT_EQ(store->getInt("PolicyAgreed", 0), 1);
}

TEST_F(FrontEnd, QuitOnTheGateEndsTheAppAndStoresNoConsent) {
    ASSERT_TRUE(SceneManager::loadNow(scene(), 0));
    frames(1);
    click("Quit");
    EXPECT_TRUE(Application::quitRequested());
    // Asks for the key itself: a stored 0 would also be a wrong result here.
    EXPECT_FALSE(store->hasKey("PolicyAgreed"));
}

TEST_F(FrontEnd, TheGateGoesOnWhenTheConsentCannotBeSavedAndSaysSo) {
    // The fixture's store lives in memory: nothing it is given reaches a disk.
    ASSERT_TRUE(SceneManager::loadNow(scene(), 0));
    frames(1);
    LogCapture log;
    click("Continue");
    EXPECT_EQ(scene().name, "Splash");
    EXPECT_TRUE(log.contains("The privacy consent could not be saved"));
}

TEST_F(FrontEnd, TheSplashLeadsToTheMenuAfterTwoSecondsOrAtOnceWhenTouched) {
    ASSERT_TRUE(load("Splash"));
    // 1.9 s and then 0.2 s more bracket the two-second mark, so the test does not depend on the
    // exact frame of the change.
    seconds(1.9);
    EXPECT_EQ(scene().name, "Splash");
    seconds(0.2);
    EXPECT_EQ(scene().name, "Mainmenu");
    EXPECT_TRUE(Application::screenKeptAwake()) << "the screen stays awake from the splash on";

    for (int pointer : {0, 1}) {
        SCOPED_TRACE(pointer == 0 ? "mouse" : "finger");
        ASSERT_TRUE(load("Splash"));
        // The splash gets one frame to start before the touch arrives.
        frames(1);
        frames(1, [pointer] { Input::Feed::pointerDown(pointer, 100, 100); });
        EXPECT_EQ(scene().name, "Mainmenu");
        // Lifts the pointer again so that it is not still held down when the next round begins.
        frames(1, [pointer] { Input::Feed::pointerUp(pointer, 100, 100); });
    }
}

TEST_F(FrontEnd, TheRunSetUpStoresTheSteeringAndTheLevelAndStartsTheRun) {
    struct Case {
        const char* level;
        const char* layout;
        const char* levelName;
        int control;
    };
    for (Case c :
         {Case{"Level1", "ButtonLayout", "GamePlay", 2}, Case{"Level2", "TiltLayout", "cityGameplay", 1},
          Case{"Level3", "ButtonLayout", "NightGameplay", 2}}) {
        SCOPED_TRACE(c.level);
        // The store is not cleared between rounds. The expected control values run 2, 1, 2, so a
        // value left over from the round before would fail the check.
        ASSERT_NO_FATAL_FAILURE(menu());
        click("Play");
        EXPECT_TRUE(shown("/Canvas/EquipmentPanel"));
        EXPECT_FALSE(shown("/Canvas/MainPanel"));
        click("ControlSelectionMenu");
        EXPECT_TRUE(shown("/Canvas/LevelPanel"));
        ASSERT_TRUE(Button::clickByName(scene(), c.level));
        EXPECT_EQ(levelSelection::levelName, c.levelName);
        EXPECT_TRUE(shown("/Canvas/ControlPanel"));
        EXPECT_FALSE(shown("/Canvas/LevelPanel"));
        // Clicked directly and followed by no frame, so the loading panel is seen before the scene
        // changes. The next frame brings the loading scene, and the one after it the level.
        ASSERT_TRUE(Button::clickByName(scene(), c.layout));
        EXPECT_TRUE(shown("/Canvas/LoadingPanel")) << "the loading panel shows while the run loads";
        EXPECT_FALSE(shown("/Canvas/TopBar/Coins"));
        frames(1);
        EXPECT_EQ(scene().name, "LoadingScen");
        EXPECT_EQ(store->getInt("control", 0), c.control);
        frames(1);
        EXPECT_EQ(scene().name, c.levelName);
    }
}

TEST_F(FrontEnd, TheBackKeyStepsBackOnePanelAtATimeAndQuitsFromTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(menu());
    click("Play");
    click("ControlSelectionMenu");
    click("Level1");
    ASSERT_TRUE(shown("/Canvas/ControlPanel"));
    // The panels in the order the back key reaches them, the reverse of the way in.
    const char* expected[] = {"/Canvas/LevelPanel", "/Canvas/EquipmentPanel", "/Canvas/MainPanel"};
    for (const char* panel : expected) {
        key("Escape");
        EXPECT_TRUE(shown(panel)) << panel;
        EXPECT_FALSE(Application::quitRequested());
    }
    EXPECT_FALSE(shown("/Canvas/TopBar/BackButton")) << "on the main menu the back key quits";
    key("Escape");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(FrontEnd, TheOnScreenBackButtonStepsBackLikeTheKey) {
    ASSERT_NO_FATAL_FAILURE(menu());
    click("Credits");
    EXPECT_TRUE(shown("/Canvas/CreditsPanel"));
    EXPECT_TRUE(shown("/Canvas/TopBar/BackButton")) << "a sub-panel shows the back button";
    click("Action");
    EXPECT_TRUE(shown("/Canvas/MainPanel"));
    EXPECT_FALSE(shown("/Canvas/CreditsPanel"));
    EXPECT_FALSE(shown("/Canvas/TopBar/BackButton"));
}

TEST_F(FrontEnd, TheWalletShowsTheStoredCoinsAndARunsCashComesHomeWithThePlayer) {
    store->setInt("TotalCoins", 250);
    ASSERT_NO_FATAL_FAILURE(menu());
    EXPECT_EQ(text("/Canvas/TopBar/Coins/Count"), "250");
    ASSERT_NE(TotalCoins::Static.get(), nullptr);

    ASSERT_TRUE(load("GamePlay"));
    frames(1);
    // Belongs to the GamePlay scene, so it must not be used after Home has led back to the menu.
    Zub_IngameUiControl* hud = Zub_IngameUiControl::Static.get();
    ASSERT_NE(hud, nullptr);
    seconds(3);
    // Set directly instead of being collected: 250 stored and 120 from the run make the 370
    // expected below.
    hud->inGameCashCount = 120;
    hud->OnButtonClick("TestEndScreen"); // the scorecard, as a crash would show it
    seconds(2);
    ASSERT_TRUE(Button::clickByName(scene(), "Home"));
    frames(2);
    EXPECT_EQ(scene().name, "Mainmenu");
    EXPECT_EQ(Time::timeScale(), 1) << "the menu sets time going again after the stopped scorecard";
    // The total and its text are checked apart: the total is already 370 while the text still
    // reads 250, and it catches up within the next three seconds.
    EXPECT_EQ(TotalCoins::Static->totalCoins, 370) << "the wallet has the run's cash at once";
    // Its text counts the run's cash in as the coins fly home.
    EXPECT_EQ(text("/Canvas/TopBar/Coins/Count"), "250");
    seconds(3);
    EXPECT_EQ(text("/Canvas/TopBar/Coins/Count"), "370");
}

TEST_F(FrontEnd, TheBackKeyAfterARunLeadsThroughTheSplashToTheMenu) {
    ASSERT_TRUE(load("GamePlay"));
    frames(1);
    GameController* gc = GameController::Static.get();
    ASSERT_NE(gc, nullptr);
    // until() also returns when its time limit runs out, so the assertion after it is what proves
    // that the run ended.
    until([&] { return gc->isgameOver; }, 40); // nobody steers: the first car ends the run
    ASSERT_TRUE(gc->isgameOver);
    until([] { return Time::timeScale() == 0; }, 3);
    ASSERT_EQ(Time::timeScale(), 0) << "the scorecard stands on a stopped scene";
    key("Escape");
    until([&] { return scene().name == "Splash"; }, 5);
    EXPECT_EQ(Time::timeScale(), 1) << "the splash does not inherit the scorecard's stopped time";
    // Longer than the splash's two seconds, with no touch fed, so it has to move on by itself.
    seconds(3);
    EXPECT_EQ(scene().name, "Mainmenu") << "the splash moves on as it does at every start";
    click("Play");
    EXPECT_TRUE(shown("/Canvas/EquipmentPanel")) << "and the menu takes the player's input";
}

TEST_F(FrontEnd, TheEquipmentPanelShowsTheStoredSelection) {
    struct Case {
        std::optional<int> vehicle, gun;
        int shownVehicle, shownGun; // -1: none
    };
    // A stored index outside 0..2 (a damaged store) shows as item 0.
    for (Case c : {Case{std::nullopt, std::nullopt, 0, 0}, Case{2, 1, 2, 1}, Case{7, -1, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.shownVehicle << "/" << c.shownGun);
        // Removes the indexes of the case before, so an empty optional really means an absent key
        // whatever the order of the cases.
        store->deleteAll();
        if (c.vehicle) store->setInt("VehicleIndex", *c.vehicle);
        if (c.gun) store->setInt("gunindex", *c.gun);
        ASSERT_NO_FATAL_FAILURE(menu());
        // Checks all three items of each kind, so a second one left showing fails as well as a
        // missing one.
        for (int i = 0; i < 3; ++i) {
            std::string v = "/Garage/Turntable/Stored/Choice" + std::to_string(i);
            std::string g = "/Canvas/EquipmentPanel/Cards/GunCard/Pictures/Gun" + std::to_string(i);
            EXPECT_EQ(scene().find(v)->activeSelf(), i == c.shownVehicle) << v;
            EXPECT_EQ(scene().find(g)->activeSelf(), i == c.shownGun) << g;
        }
    }
}

TEST_F(FrontEnd, TheDebuggingKeysWorkOnlyInDeveloperMode) {
    store->setInt("TotalCoins", 5);
    ASSERT_NO_FATAL_FAILURE(menu());
    key("P");
    key("Q");
    // The one value covers both keys: P would have raised the 5 and Q would have removed it.
    EXPECT_EQ(store->getInt("TotalCoins", 0), 5) << "a player's P and Q do nothing";

    Application::Control::setDevMode(true);
    key("P");
    // The 5 already stored plus the 10000 that P adds.
    EXPECT_EQ(store->getInt("TotalCoins", 0), 10005);
    EXPECT_EQ(text("/Canvas/TopBar/Coins/Count"), "10005");
    key("Q");
    EXPECT_FALSE(store->hasKey("TotalCoins"));
    EXPECT_EQ(text("/Canvas/TopBar/Coins/Count"), "0") << "the wallet follows the wiped store";
}

TEST_F(FrontEnd, ASceneTheBuildLacksIsOneLogLineAndTheGameStaysPut) {
    ASSERT_NO_FATAL_FAILURE(menu());
    LogCapture log;
    // Only a request: the refusal and its log line come with the frame below.
    SceneManager::loadScene("Nowhere");
    frames(1);
    EXPECT_EQ(scene().name, "Mainmenu");
    // Counted line by line, because contains() would also pass if the message were logged twice.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("Nowhere") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.contains("Scene Nowhere does not exist; staying in Mainmenu"));
}

} // namespace
