// The ads manager on the game's own scenes: it keeps ads loaded (retries, reloads after a close),
// pays rewards through its event, stays the only manager, opens the store, and the game around a
// full-screen ad stands still and hears no input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/SampleScene.h"
#include "gameplay/GameController.h"
#include "hud/GameEnd.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/splash_ad.h"
#include "platform/app/application.h"
#include "platform/app/input_script.h"
#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"
#include "support/screen_rects.h"

using namespace rr;

namespace {

// Plays the game's own scenes with the ads switched on and looks at the outcome from outside:
// state() reads the SDK's snapshot, manager() gives the manager of the loaded scene, and key()
// presses through the input feed. The stored start count has to be in place before a scene loads,
// because the loading scene is what starts the manager and, with it, the first ad requests.
class AdsManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        // A fatal failure inside a called function returns from that function alone. The macro
        // makes this one return too, before the ads and the store are used on a half-built
        // fixture.
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        adsOn();
        // A player who has started the game before: no first-session grace holds the ads back.
        store->setInt(HouseAdsSdk::kStartsKey, 1);
    }
    void TearDown() override {
        // Two tests turn the autopilot on and leave it on. Switching it off here covers them even
        // when an assertion ends the test early, so it does not play the next one.
        Application::Control::setAutopilot(false);
        GameFixture::TearDown();
    }
    static std::string state(const char* kind, const std::string& unit) {
        // "absent" means the SDK has no entry for this unit, so nothing was asked of it. "none" is
        // an entry without an ad, as after a failed load or a show. `kind` must name an object of
        // the snapshot, since value() throws on other JSON types.
        return HouseAdsSdk::instance().state()[kind].value(unit, std::string("absent"));
    }
    // Needs a loaded scene with a manager in it: Instance() gives null when the current engine has
    // none.
    static AdsManager& manager() { return *AdsManager::Instance(); }
    void key(const std::string& k) {
        // Down and up go into separate frames, so the key is held across a frame boundary. One
        // call therefore costs two frames, which tests that count time have to allow for.
        frames(1, [&] { Input::Feed::keyDown(k); });
        frames(1, [&] { Input::Feed::keyUp(k); });
    }
};

// A load is answered some time after it is asked for, so the units read "loading" straight after
// the scene has loaded and "ready" two seconds later. The banner's "hidden" shows that it was
// created, as an unknown unit would have no such entry.
TEST_F(AdsManagerTest, AtStartUpItLoadsAnInterstitialAndARewardedAdAndMakesTheBannerWithoutShowingIt) {
    ASSERT_TRUE(load("SampleScene"));
    EXPECT_EQ(state("interstitial", manager().interstitialUnitId), "loading");
    EXPECT_EQ(state("rewarded", manager().rewardedUnitId), "loading");
    EXPECT_EQ(HouseAdsSdk::instance().state()["banner"][manager().bannerUnitId], "hidden");
    seconds(2);
    EXPECT_EQ(state("interstitial", manager().interstitialUnitId), "ready");
    EXPECT_TRUE(manager().isRewardedAvailable());
}

TEST_F(AdsManagerTest, AFailedInterstitialLoadIsRequestedAgainThreeSecondsLaterAndAfterEachFailure) {
    // Set before the scene loads, so that the manager's start-up request fails too and the first
    // pass of the loop already measures a retry.
    HouseAdsSdk::Control::failLoads(true);
    ASSERT_TRUE(load("SampleScene"));
    const std::string unit = manager().interstitialUnitId;
    // A pass waits for the failure, checks that a retry is scheduled, and times the gap to the
    // next request. It ends with the unit "loading" again, which is where the next pass picks up.
    // The state is polled once a frame, hence the tolerance of two frames around three seconds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        until([&] { return state("interstitial", unit) == "none"; });
        ASSERT_EQ(state("interstitial", unit), "none");
        EXPECT_TRUE(manager().isInvoking("LoadInterstitial"));
        double waited = until([&] { return state("interstitial", unit) == "loading"; });
        EXPECT_NEAR(waited, 3.0, 2 * frameTime) << "attempt " << attempt;
    }
    HouseAdsSdk::Control::failLoads(false);
    // The request made at the end of the last pass may still fail. Five seconds leave room for the
    // three-second wait after that and for the new load.
    seconds(5);
    EXPECT_EQ(state("interstitial", unit), "ready") << "a retry that finds an ad keeps it";
}

TEST_F(AdsManagerTest, ClosingAnyInterstitialLoadsTheRegularOneAtOnce) {
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    // Start-up does not load this unit, so it has to be asked for here and given its own two
    // seconds to arrive.
    manager().RequestLoadingInterstitial();
    seconds(2);
    const std::string regular = manager().interstitialUnitId, loading = manager().loadingInterstitialUnitId;
    ASSERT_EQ(state("interstitial", loading), "ready");
    manager().ShowLoadingInterstitial();
    EXPECT_TRUE(AdOverlay::covering());
    // clickByName() returns false while the close button is still counting down. Polling it waits
    // out the countdown and presses the button on the first frame that lets it.
    until([] { return AdOverlay::clickByName("CloseAd"); });
    EXPECT_EQ(state("interstitial", loading), "none");
    // The regular unit was ready all along; use it up too (once the pacing lets an interstitial show
    // again), and its close asks for the next at once.
    seconds(HouseAdsSdk::instance().catalogue().pacing.minSecondsBetween + 1);
    manager().ShowInterstitial();
    ASSERT_TRUE(AdOverlay::covering());
    until([] { return AdOverlay::clickByName("CloseAd"); });
    // The close reaches the manager as an event delivered between frames. Two frames are enough
    // for it to hear the event and ask again, and far fewer than the three-second retry would
    // take, so "loading" here shows a request made by the close itself.
    frames(2);
    EXPECT_EQ(state("interstitial", regular), "loading");
    EXPECT_EQ(state("interstitial", loading), "none") << "the loading unit waits for the next loading screen";
}

TEST_F(AdsManagerTest, ARewardWithTwoSubscribersRunsEachOnceAndTheTestPanelCountsIt) {
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    int first = 0, second = 0;
    // The event is static and the handlers refer to this test's local counters. The two ids keep
    // the subscriptions apart and are the handles by which both are taken off again below.
    AdsManager::OnRewardedVideoCompleted.subscribe(ObjectId{1}, [&] { ++first; });
    AdsManager::OnRewardedVideoCompleted.subscribe(ObjectId{2}, [&] { ++second; });
    ASSERT_TRUE(Button::clickByName(scene(), "ShowRewarded"));
    // Half a second past the reward's moment, so that it has been granted before the close.
    // Closing sooner would pay nothing, as the next test shows.
    seconds(HouseAdsSdk::kRewardAfter + 0.5);
    until([] { return AdOverlay::clickByName("CloseAd"); });
    frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    AdsManager::OnRewardedVideoCompleted.unsubscribe(ObjectId{1});
    AdsManager::OnRewardedVideoCompleted.unsubscribe(ObjectId{2});
    EXPECT_EQ(scene().find("/Canvas/Rewards/Count")->getComponent<Text>()->text, "2")
        << "the first reward shows 2";
    EXPECT_EQ(state("rewarded", manager().rewardedUnitId), "loading") << "the next is loaded at once";
}

// A rewarded ad can be closed after one second, before its reward is due. The further second lets
// a late event arrive before the counts are read. Both the label and the field must still show 1,
// the value the panel starts with, so a reward would show as 2.
TEST_F(AdsManagerTest, ARewardedAdClosedEarlyPaysNothing) {
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    ASSERT_TRUE(Button::clickByName(scene(), "ShowRewarded"));
    seconds(1);
    ASSERT_TRUE(AdOverlay::clickByName("CloseAd"));
    seconds(1);
    EXPECT_EQ(scene().find("/Canvas/Rewards/Count")->getComponent<Text>()->text, "1");
    EXPECT_EQ(scene().find("/SamplePanel")->getComponent<SampleScene>()->countReward, 1);
}

TEST_F(AdsManagerTest, TheLoadingSceneAsksForNoInterstitialSoTheRunStartsWithoutOne) {
    ASSERT_TRUE(load("LoadingScen"));
    const std::string loadingUnit = manager().loadingInterstitialUnitId;
    // The scene must give the loading unit an id; without one, finding no entry for it below would
    // prove nothing about the manager.
    ASSERT_FALSE(loadingUnit.empty());
    until([&] { return scene().name == "GamePlay"; }, 10);
    // Longer than a load takes and longer than the retry delay, so a request made late, or
    // repeated after a failure, would have left an entry by now.
    seconds(5);
    EXPECT_EQ(state("interstitial", loadingUnit), "absent") << "the loading unit was never asked for";
    EXPECT_FALSE(AdOverlay::covering()) << "no full-screen ad between the road chosen and the road";
}

// The loading scene brings a manager of its own while the first is kept across the change. The
// three frames let the scene change and the newcomer's removal happen before the count. The walk
// meets the kept manager too, so a total of 1 means that it alone is left.
TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysTheOnlyOne) {
    ASSERT_TRUE(load("SampleScene"));
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    SceneManager::loadScene("LoadingScen");
    frames(3);
    EXPECT_EQ(AdsManager::Instance(), first);
    int managers = 0;
    scene().forEachEntity([&](Entity& e) { managers += e.getComponent<AdsManager>() ? 1 : 0; });
    EXPECT_EQ(managers, 1);
}

// The managers Instance searches are the run's own: another engine's run finds none of them.
TEST_F(AdsManagerTest, AnotherEnginesRunFindsNoneOfThisRunsManagers) {
    // With activation deferred the component is added without starting up, so Instance() has to
    // find it by searching the scene and cannot rely on the manager having registered itself.
    scene().setDeferActivation(true);
    auto* m = scene().createEntity("AdsManager")->addComponent<AdsManager>();
    {
        // Creating a second engine makes it the current one, and the end of the block hands the
        // place back to the first. The expectation after the block depends on that, and shows that
        // the failed search left nothing behind that hides the first run's manager.
        Engine other;
        EXPECT_EQ(AdsManager::Instance(), nullptr) << "the first engine's manager reached the second";
    }
    EXPECT_EQ(AdsManager::Instance(), m);
    scene().setDeferActivation(false);
}

// Ending the deferral does not start what was built under it; activateTree() does. In between,
// Instance() already records this manager, so on starting up it meets itself as the registered
// one. It must not take that for a duplicate and remove itself, or "late" would stay unrequested.
TEST_F(AdsManagerTest, InstanceFindsTheManagerOfASceneStillBeingBuiltWhichThenStartsUpAsUsual) {
    scene().setDeferActivation(true);
    Entity* e = scene().createEntity("AdsManager");
    auto* m = e->addComponent<AdsManager>();
    m->sdkKey = "key";
    m->interstitialUnitId = "late";
    scene().setDeferActivation(false);
    EXPECT_EQ(AdsManager::Instance(), m);
    EXPECT_EQ(state("interstitial", "late"), "absent") << "found, not started";
    scene().activateTree(e);
    EXPECT_EQ(state("interstitial", "late"), "loading") << "it finds itself registered and starts up";
    scene().unload();
    EXPECT_EQ(AdsManager::Instance(), m) << "and is kept across loads";
}

TEST_F(AdsManagerTest, RateUsOpensTheStoresDetailsPageOfThisApp) {
    ASSERT_TRUE(load("SampleScene"));
    LogCapture log;
    manager().RateUs();
    // The expected path is put together from the running application's package identifier, so the
    // test still holds when the identifier changes. The match covers the path and the id but not
    // what comes before them.
    EXPECT_TRUE(log.contains("/store/apps/details?id=" + Application::packageIdentifier())) << log.lines()[0];
}

// A request comes on ten frames in a row, and another after the splash has closed by itself.
// covering() alone could not tell one splash from a second that replaced it, so the lines in the
// log are counted as well.
TEST_F(AdsManagerTest, TheSplashShowsOnceHoweverOftenItIsAskedFor) {
    ASSERT_TRUE(load("SampleScene"));
    LogCapture log;
    for (int i = 0; i < 10; ++i) {
        manager().ShowSplashAd();
        frames(1);
    }
    EXPECT_TRUE(AdOverlay::covering());
    seconds(SplashAdSdk::kClosesAfter + 0.5);
    EXPECT_FALSE(AdOverlay::covering()) << "it closes by itself";
    manager().ShowSplashAd();
    frames(1);
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.rfind("Ad shown: splash", 0) == 0; }),
              1);
}

// Five requests without an id leave a single line in the log, so the failure is not repeated on
// each frame. It is not final either: once an id is set, the next request sets the splash up and
// shows it.
TEST_F(AdsManagerTest, WithoutAnAppIdTheSplashFailsToSetUpOnceAndTheGameGoesOn) {
    ASSERT_TRUE(load("SampleScene"));
    manager().splashAdAppId.clear();
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        manager().ShowSplashAd();
        frames(1);
    }
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Splash ad SDK: initialisation failed"));
    manager().splashAdAppId = "late";
    manager().ShowSplashAd();
    EXPECT_TRUE(AdOverlay::covering()) << "a later request sets it up after all";
}

TEST_F(AdsManagerTest, UnderAFullScreenAdTheGameStandsStillAndOnlyTheAdHearsTheKeys) {
    ASSERT_TRUE(load("GamePlay"));
    seconds(4);
    GameController* gc = GameController::Static.get();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->isGameStarted);
    manager().ShowInterstitial();
    ASSERT_TRUE(AdOverlay::covering());
    // A frame passes first, so that the values below are taken from within the ad's time. They are
    // compared for equality later, not nearness, because a frame under an ad must add nothing at
    // all to the game's clocks or physics steps.
    frames(1);
    const double gameTime = Time::time();
    const float level = Time::timeSinceLevelLoad();
    const int64_t steps = loop->physicsSteps();
    // The player's object may be missing; the position is compared further down only if there is
    // one.
    const float z = gc->playerobject.get() ? gc->playerobject->position().z : 0;
    key("Escape"); // the close is not allowed yet, and the game's back key must not pause it
    seconds(1);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Time::timeSinceLevelLoad(), level);
    EXPECT_EQ(loop->physicsSteps(), steps);
    if (gc->playerobject.get()) {
        EXPECT_EQ(gc->playerobject->position().z, z);
    }
    EXPECT_TRUE(AdOverlay::covering());
    EXPECT_TRUE(scene().find("/Canvas/HudMenu")->activeSelf()) << "the HUD's back key did not pause";
    EXPECT_TRUE(Audio::silenced()) << "the game is not heard under the ad";

    // The second already spent counts towards the countdown too, so by the end of this wait the
    // close button can be pressed and the same key that did nothing before now closes the ad.
    seconds(HouseAdsSdk::kInterstitialCloseAfter);
    key("Escape");
    frames(1);
    EXPECT_FALSE(AdOverlay::covering()) << "Escape closes it once allowed";
    seconds(1);
    EXPECT_GT(Time::time(), gameTime + 0.9) << "the game runs on";
    EXPECT_FALSE(Audio::silenced());
    // The Escape that closed the ad must not also reach the HUD, where it would have paused the
    // game and taken the menu away.
    EXPECT_TRUE(scene().find("/Canvas/HudMenu")->activeSelf());
}

TEST_F(AdsManagerTest, TheFocusReachesTheCloseButtonAndPressesIt) {
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    ASSERT_TRUE(Button::clickByName(scene(), "ShowInterstitial"));
    // Waits until the close button can be pressed. Reaching it with the focus would not be enough,
    // since Return has to work on it below.
    seconds(HouseAdsSdk::kInterstitialCloseAfter + 0.1);
    ASSERT_TRUE(AdOverlay::covering());
    // The first key shows the ring; Tab goes round the ad's two buttons to the close button.
    for (int i = 0; i < 3 && !(Focus::current() && Focus::current()->boundName() == "CloseAd"); ++i)
        key("Tab");
    ASSERT_NE(Focus::current(), nullptr);
    EXPECT_EQ(Focus::current()->boundName(), "CloseAd");
    key("Return");
    frames(1);
    EXPECT_FALSE(AdOverlay::covering());
}

TEST_F(AdsManagerTest, PauseWithNoInterstitialReadyStillShowsTheBannerAndResumeHidesIt) {
    // With failing loads no interstitial can get ready, so the pause has only the banner to show.
    // The two must not depend on each other: a banner that waited for the interstitial to close
    // would not appear here.
    HouseAdsSdk::Control::failLoads(true);
    ASSERT_TRUE(load("GamePlay"));
    seconds(4);
    ASSERT_TRUE(Button::clickByName(scene(), "Pause"));
    frames(1);
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(HouseAdsSdk::instance().state()["banner"][manager().bannerUnitId], "shown");
    EXPECT_TRUE(AdOverlay::bannerRect(1280, 720).has_value());
    ASSERT_TRUE(Button::clickByName(scene(), "Resume"));
    // Read straight after the click, with no frame in between, so the banner has to be hidden by
    // the button's own handler.
    EXPECT_EQ(HouseAdsSdk::instance().state()["banner"][manager().bannerUnitId], "hidden")
        << "back in play, the banner goes from over the HUD's buttons";
}

TEST_F(AdsManagerTest,
       TheGameEndInterstitialComesASecondAfterTheScorecardWhichWaitsBehindItTillTheAutopilotClosesIt) {
    ASSERT_TRUE(load("GamePlay"));
    GameController* gc = GameController::Static.get();
    ASSERT_NE(gc, nullptr);
    until([&] { return gc->isgameOver; }, 40); // nobody steers: the first car ends the run
    ASSERT_TRUE(gc->isgameOver);
    Entity* endMenu = scene().find("/Canvas/GameEndMenu");
    ASSERT_NE(endMenu, nullptr);
    // The moment the menu appears and the moment the ad covers it are both seen by polling a frame
    // at a time, which is why the distance between them may be off by two frames.
    until([&] { return endMenu->activeInHierarchy(); }, 2);
    const double menuAt = Time::unscaledTime();
    until([] { return AdOverlay::covering(); }, 3);
    ASSERT_TRUE(AdOverlay::covering());
    EXPECT_NEAR(Time::unscaledTime() - menuAt, 1.0, 2 * frameTime);

    GameEnd* card = endMenu->getComponent<GameEnd>();
    ASSERT_NE(card, nullptr);
    // The five values that change as the scorecard counts up, taken together, so that a single
    // comparison shows whether any of them moved during the two seconds behind the ad.
    auto scorecard = [&] {
        return std::tuple(card->presentstate, card->valueForCoins, card->valueForScore,
                          card->valueForDistance, card->ValueForBestScore);
    };
    const auto behind = scorecard();
    seconds(2);
    EXPECT_EQ(scorecard(), behind) << "the scorecard waits behind the ad";

    // Turned on only now, since the autopilot closes ads and would have cut short the check that
    // the card waits.
    Application::Control::setAutopilot(true);
    until([] { return !AdOverlay::covering(); }, 5);
    EXPECT_FALSE(AdOverlay::covering()) << "the autopilot closes the ad";
    until([&] { return scene().name == "LoadingScen"; }, 10);
    until([&] { return scene().name == "GamePlay"; }, 2);
    EXPECT_EQ(scene().name, "GamePlay") << "and plays again";
}

TEST_F(AdsManagerTest, AScriptsButtonsWaitWhileAnAdCoversTheGameAndCloseAdPressesItsCloseButton) {
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    auto player = [](const char* text) {
        ParsedScript ps = parseInputScript(text);
        // The lambda returns a value, and an ASSERT can only be used where the function returns
        // void, so a script that does not parse is reported with EXPECT.
        EXPECT_TRUE(ps.error.empty()) << ps.error;
        return InputScriptPlayer(std::move(ps.events));
    };
    InputScriptPlayer closer = player("0 button CloseAd\n"), other = player("0 button ShowBanner\n");
    auto banner = [&] { return HouseAdsSdk::instance().state()["banner"][manager().bannerUnitId]; };
    // The time fed stays 0 throughout, and both events are due at 0, so it is never the script's
    // clock that holds them back. An event that cannot be carried out stays pending and is tried
    // again on the next feed: the closer waits first for an ad and then for its countdown, the
    // other button until the ad is gone.
    closer.feed(0, scene());
    EXPECT_FALSE(closer.finished()) << "CloseAd waits for an ad";
    manager().ShowInterstitial();
    ASSERT_TRUE(AdOverlay::covering());
    other.feed(0, scene());
    closer.feed(0, scene());
    EXPECT_FALSE(other.finished()) << "the game's buttons wait while the ad covers them";
    EXPECT_FALSE(closer.finished()) << "the close waits for its countdown";
    EXPECT_EQ(banner(), "hidden");
    seconds(HouseAdsSdk::kInterstitialCloseAfter);
    closer.feed(0, scene());
    EXPECT_TRUE(closer.finished());
    EXPECT_FALSE(AdOverlay::covering());
    other.feed(0, scene());
    EXPECT_TRUE(other.finished());
    EXPECT_EQ(banner(), "shown");
}

TEST_F(AdsManagerTest, TheAutopilotWatchesARewardedAdToItsRewardThenClosesIt) {
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    Application::Control::setAutopilot(true);
    SampleScene* panel = scene().find("/SamplePanel")->getComponent<SampleScene>();
    // The first pass grants the reward, the second withholds it. Either way the autopilot has to
    // stay at least until the reward is due and be gone within four seconds after that, so a
    // reward that fails to come delays the game but does not stop it.
    for (bool withheld : {false, true}) {
        HouseAdsSdk::Control::withholdRewards(withheld);
        // Gives the next rewarded ad time to load; on the second pass that is the one asked for
        // when the first was closed.
        seconds(2);
        ASSERT_TRUE(manager().isRewardedAvailable());
        const int before = panel->countReward;
        manager().ShowRewarded();
        ASSERT_TRUE(AdOverlay::covering());
        double took = until([] { return !AdOverlay::covering(); }, 20);
        EXPECT_FALSE(AdOverlay::covering()) << "withheld " << withheld;
        EXPECT_GE(took, HouseAdsSdk::kRewardAfter);
        EXPECT_LT(took, HouseAdsSdk::kRewardAfter + 4)
            << "a reward that never comes is not waited for forever";
        frames(2);
        EXPECT_EQ(panel->countReward, before + (withheld ? 0 : 1));
    }
}

// Every screen that shows the banner leaves its strip free: no active button and no text of the menu's
// panels (the showrooms, pop-ups and shops too), of the pause, of the settings over it or of the
// scorecard on any road lies under it, on a phone held upright or across, small or large.
class BannerRoom : public AdsManagerTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        AdsManagerTest::SetUp();
        // The texts' sizes depend on the fonts, so without one there is nothing to measure. A skip
        // in SetUp() leaves out the test's body but still runs TearDown().
        if (Status fonts = Ui::init(); !fonts) GTEST_SKIP() << "no font on this machine: " << fonts.error();
    }
    void TearDown() override {
        // The screen size is set statically, so the usual one is put back for the tests that
        // follow.
        Canvas::setScreenSize(1280, 720);
        AdsManagerTest::TearDown();
    }
    // Everything pressed or read on the canvas at the screen's size lies above the banner's strip.
    void expectClear(const std::string& screen) {
        const auto [w, h] = GetParam();
        SCOPED_TRACE(screen + " at " + std::to_string(w) + "x" + std::to_string(h));
        ASSERT_EQ(HouseAdsSdk::instance().state()["banner"][manager().bannerUnitId], "shown");
        std::optional<Rect> banner = AdOverlay::bannerRect(w, h);
        ASSERT_TRUE(banner.has_value());
        EXPECT_NEAR(banner->bottom(), static_cast<float>(h), 1) << "at the bottom edge";
        // The size has to be set before the layout, or the rectangles would still be those of the
        // previous size while the banner's is already that of this one.
        Canvas::setScreenSize(w, h);
        Canvas* canvas = scene().find("/Canvas")->getComponent<Canvas>();
        canvas->layout();
        int buttons = 0;
        for (const screen_rects::Shown& s : screen_rects::pressedOrRead(*canvas)) {
            buttons += s.button;
            EXPECT_FALSE(screen_rects::meet(s.rect, *banner))
                << s.path << (s.button ? " (a button)" : " (a text)") << " reaches " << s.rect.bottom()
                << ", the banner starts at " << banner->y;
        }
        // A screen with nothing on it would pass the loop above without one comparison; this
        // catches a panel that was not really shown.
        EXPECT_GT(buttons, 0);
    }
};

TEST_P(BannerRoom, OnEveryPanelOfTheMenu) {
    ASSERT_TRUE(load("Mainmenu"));
    seconds(1);
    Entity* root = scene().find("/Canvas");
    std::vector<Entity*> panels;
    // The panels are taken from the scene instead of a list, so a new one is checked without a
    // change here. The top bar stays out because it is shown along with them.
    for (Entity* e : root->children())
        if (e->name != "TopBar" && e->name != "LoadingPanel") panels.push_back(e);
    for (Entity* panel : panels) {
        // One panel at a time is active, as on the menu itself, so that a text or button reported
        // below belongs to the panel named in the trace.
        for (Entity* other : panels)
            other->setActive(other == panel);
        scene().find("/Canvas/TopBar/BackButton")->setActive(panel->name != "MainPanel");
        expectClear(panel->name);
    }
    // A showroom's buy button takes its select button's place for what is not owned yet.
    for (const char* showroom : {"VehicleShowroom", "GunShowroom"}) {
        for (Entity* other : panels)
            other->setActive(other->name == showroom);
        scene().find(std::string("/Canvas/") + showroom + "/Select")->setActive(false);
        scene().find(std::string("/Canvas/") + showroom + "/Buy")->setActive(true);
        expectClear(std::string(showroom) + " selling");
    }
}

TEST_P(BannerRoom, OnThePauseItsSettingsAndTheScorecardOfEveryRoad) {
    // Full-screen ads come with the pause and the scorecard: each is closed once it lets itself be.
    auto closeAds = [&] {
        // With an ad up, the comma expression tries to close it and still yields false, so the
        // next frame looks again. The wait ends when no ad covers the game, at once if there was
        // none, or after twelve seconds.
        until([] { return !AdOverlay::covering() || (AdOverlay::clickByName("CloseAd"), false); }, 12);
    };
    for (const char* road : {"GamePlay", "cityGameplay", "NightGameplay"}) {
        ASSERT_TRUE(load(road));
        seconds(4);
        ASSERT_TRUE(Button::clickByName(scene(), "Pause")) << road;
        closeAds();
        expectClear(std::string(road) + " pause");
        ASSERT_TRUE(Button::clickByName(scene(), "Settings")) << road;
        frames(3);
        expectClear(std::string(road) + " settings over the pause");

        ASSERT_TRUE(load(road));
        seconds(4);
        // Ends the run directly instead of waiting for a crash. The four seconds that follow cover
        // the interstitial that comes a second after the scorecard, so that closeAds() finds it.
        Zub_IngameUiControl::Static->GameEnd();
        seconds(4);
        closeAds();
        frames(300); // the rows count up and the buttons show
        ASSERT_TRUE(scene().find("/Canvas/GameEndMenu/Panel/Buttons")->activeInHierarchy()) << road;
        expectClear(std::string(road) + " scorecard");
        closeAds();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BannerRoom, ::testing::ValuesIn(screen_rects::kPhoneShapes),
                         [](const auto& info) { return screen_rects::shapeName(info.param); });

} // namespace

namespace {

// Numbers from 0 up name an item, and 0 is a real one: the item everybody has. An ad for nothing
// in particular needs a subject left as it is constructed.
HouseAdSubject item(int n) {
    HouseAdSubject s;
    s.item = n;
    return s;
}
HouseAdSubject road(const char* scene, bool comingSoon = false) {
    HouseAdSubject s;
    s.road = scene;
    s.comingSoon = comingSoon;
    return s;
}

HouseAd adFor(HouseAdSubject subject) {
    HouseAd ad;
    ad.name = "Offer";
    ad.headline = "OFFER";
    ad.advertises = std::move(subject);
    return ad;
}

// What an ad offers, what the player has, and whether the ad may reach them.
struct OfferCase {
    const char* name;
    HouseAdSubject advertises;
    int owned; // the item whose stored flag is set; 0: none
    bool shown;
};

class Offers : public AdsManagerTest, public ::testing::WithParamInterface<OfferCase> {};

// The catalogue holds a single ad for each of the two kinds, so if that one is refused there is
// nothing to take its place: the interstitial does not get ready and the banner has no rectangle.
// The owned flag and the catalogue are set before the scene loads, because its start-up already
// asks for ads.
TEST_P(Offers, AnAdNeverOffersWhatThePlayerHasOrCannotBuyNorAnnouncesARoadThatIsInTheGame) {
    const OfferCase& c = GetParam();
    if (c.owned > 0) store->setInt("isPlayer" + std::to_string(c.owned) + "Purchased", 1);
    HouseAdCatalogue cat;
    cat.interstitial = cat.banner = {adFor(c.advertises)};
    HouseAdsSdk::Control::setCatalogue(cat);
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    EXPECT_EQ(state("interstitial", manager().interstitialUnitId) == "ready", c.shown);
    manager().ShowBanner();
    EXPECT_EQ(AdOverlay::bannerRect(1280, 720).has_value(), c.shown) << "the banner's rotation too";
}

// Ownership is judged item by item: with item 1 bought, an ad for 2 still shows. A road that is in
// the game may be advertised but not announced as coming, while one that the build lacks may be
// announced.
INSTANTIATE_TEST_SUITE_P(HouseAds, Offers,
                         ::testing::Values(OfferCase{"AVehicleAndGunForSale", item(1), 0, true},
                                           OfferCase{"TheOneThePlayerBought", item(1), 1, false},
                                           OfferCase{"TheOtherBoughtLeavesThisOne", item(2), 1, true},
                                           OfferCase{"TheSecondBought", item(2), 2, false},
                                           OfferCase{"TheFreeOneEveryoneHas", item(0), 0, false},
                                           OfferCase{"OneTheShowroomsDoNotSell", item(3), 0, false},
                                           OfferCase{"ARoadOfTheGame", road("NightGameplay"), 0, true},
                                           OfferCase{"ARoadOfTheGameAnnounced", road("NightGameplay", true),
                                                     0, false},
                                           OfferCase{"ARoadStillToCome", road("MoonGameplay", true), 0, true},
                                           OfferCase{"NothingOfTheGame", HouseAdSubject{}, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, AnAdForWhatThePlayerBoughtWhileItLoadedMakesWayForAnotherOrForNone) {
    HouseAdCatalogue cat;
    cat.interstitial = {adFor(item(1))};
    HouseAdsSdk::Control::setCatalogue(cat);
    ASSERT_TRUE(load("SampleScene"));
    seconds(2);
    ASSERT_EQ(state("interstitial", manager().interstitialUnitId), "ready");
    // Bought after the ad was found fit and loaded, so the check made at loading is out of date
    // and has to be made again when the ad is shown.
    store->setInt("isPlayer1Purchased", 1);
    manager().ShowInterstitial();
    EXPECT_FALSE(AdOverlay::covering()) << "no other ad fits";
    seconds(2);
    EXPECT_NE(state("interstitial", manager().interstitialUnitId), "ready");

    cat.interstitial.push_back(adFor(HouseAdSubject{}));
    HouseAdsSdk::Control::setCatalogue(cat);
    seconds(5); // the retry finds the other
    ASSERT_EQ(state("interstitial", manager().interstitialUnitId), "ready");
    manager().ShowInterstitial();
    EXPECT_TRUE(AdOverlay::covering());
}

// The game's own ads: each that offers an item or a road says so, and none calls a road of the
// game "coming soon".
TEST_F(AdsManagerTest, TheGamesOwnAdsNameWhatTheyOfferAndAnnounceNoRoadThatIsInTheGame) {
    const HouseAdCatalogue& cat = HouseAdsSdk::instance().catalogue();
    auto lower = [](std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    for (const auto* kind : {&cat.interstitial, &cat.rewarded, &cat.banner, &cat.splash})
        for (const HouseAd& ad : *kind) {
            // Headline, body and action are joined and put in lower case, so a phrase counts
            // wherever in the ad it stands and however it is written.
            const std::string text = lower(ad.headline + " " + ad.body + " " + ad.action);
            if (text.find("coming soon") != std::string::npos) {
                // The flag is what holds such an ad back once its road is in the game. An ad that
                // says "coming soon" in its words alone would go on showing.
                EXPECT_TRUE(ad.advertises.comingSoon) << ad.name << " announces without saying what";
                EXPECT_FALSE(SceneManager::inBuild(ad.advertises.road))
                    << ad.name << ": the road is in the game";
            }
            for (const char* offer : {"garage", "gun rack", "choose a road"})
                if (text.find(offer) != std::string::npos) {
                    EXPECT_TRUE(ad.advertises.item >= 0 || !ad.advertises.road.empty())
                        << ad.name << " offers something of the game without naming it";
                }
        }
    // These are also the defaults, so the test holds whether the ad data spells them out or leaves
    // them out. Changing the shipped pacing means changing it here too.
    ASSERT_EQ(cat.pacing.firstSessionGraceRuns, 3);
    EXPECT_EQ(cat.pacing.firstSessionGraceSeconds, 300);
    EXPECT_EQ(cat.pacing.minSecondsBetween, 180);
}

// A player's first start: no splash, however often the menu asks; the next start shows it.
TEST_F(AdsManagerTest, TheFirstStartShowsNoSplashAndTheNextStartDoes) {
    // Removes the start count that SetUp() stored, which makes this the player's first start.
    store->deleteAll(); // a newcomer
    ASSERT_TRUE(load("SampleScene"));
    LogCapture log;
    for (int i = 0; i < 10; ++i) {
        manager().ShowSplashAd();
        frames(1);
        EXPECT_FALSE(AdOverlay::covering());
    }
    // The capture began after the scene had loaded, so the whole log of ten refused requests is
    // this one line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Splash ad SDK: no splash in a player's first session"});
    const int32_t starts = store->getInt(HouseAdsSdk::kStartsKey);
    EXPECT_EQ(starts, 1);

    // The app starts again on the same data.
    ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
    adsOn();
    // The set-up has been run anew, so the count carried over in `starts` is written back before
    // the scene loads. The SDK then finds one earlier start, counts this as the second and lets
    // the splash show.
    store->setInt(HouseAdsSdk::kStartsKey, starts);
    ASSERT_TRUE(load("SampleScene"));
    manager().ShowSplashAd();
    EXPECT_TRUE(AdOverlay::covering());
    EXPECT_EQ(store->getInt(HouseAdsSdk::kStartsKey), 2);
}

// The count goes up by one with each load of a driving scene, the same road again included:
// GamePlay, GamePlay and cityGameplay make 3, while the menu and the loading scene between them
// add nothing.
TEST_F(AdsManagerTest, ARunIsALoadOfADrivingSceneAndOnlyThat) {
    auto runs = [] { return HouseAdsSdk::instance().state()["pacing"]["runs"].get<int>(); };
    ASSERT_TRUE(load("Mainmenu"));
    EXPECT_EQ(runs(), 0);
    ASSERT_TRUE(load("GamePlay"));
    ASSERT_TRUE(load("LoadingScen"));
    ASSERT_TRUE(load("GamePlay"));
    ASSERT_TRUE(load("cityGameplay"));
    EXPECT_EQ(runs(), 3);
    ASSERT_TRUE(load("Mainmenu"));
    EXPECT_EQ(runs(), 3);
}

} // namespace
