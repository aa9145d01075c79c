// Two engines in one process share nothing: the game's registered statics start as the program
// started them in each new engine, and come back to the outer engine's values when a nested one
// goes; the platform's run state is each engine's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsManager.h"
#include "ads/PromoIcon.h"
#include "gameplay/GameController.h"
#include "gameplay/OnpointerDown.h"
#include "gameplay/PlayerCamera.h"
#include "gameplay/playerCarControl.h"
#include "hud/GameEnd.h"
#include "menus/Gunselection.h"
#include "menus/Playerselection.h"
#include "menus/buyPopUPForGun.h"
#include "menus/buyPopUPForVehicles.h"
#include "menus/carSelection.h"
#include "menus/levelSelection.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/stored_settings.h"
#include "progress/StoredKeys.h"
#include "zombies/ZombiestargetLeft.h"

namespace {

using rr::Engine;

// One row of the table that the first two tests walk. The callbacks read and write the static
// itself at the moment they are called, so the same row can be asked again under a different
// engine. For a row to prove anything, change() must leave a value that atStart() rejects and
// asChanged() accepts.
struct GameStatic {
    const char* name;
    std::function<void()> change;    // away from its starting value
    std::function<bool()> atStart;   // holds its starting value
    std::function<bool()> asChanged; // holds the value change() gave it
};

// A static is covered by the first two tests only if it has a row here. Starting values are not
// all zero: isDoubleSpeed starts at 1.0 and the camera state at intro. The events have no value to
// compare, so having a subscriber stands for changed and having none for the start.
const GameStatic kStatics[] = {
    {"levelSelection::levelName", [] { levelSelection::levelName = "NightGameplay"; },
     [] { return levelSelection::levelName.empty(); },
     [] { return levelSelection::levelName == "NightGameplay"; }},
    {"Playerselection::vehicleIndex", [] { Playerselection::vehicleIndex = 2; },
     [] { return Playerselection::vehicleIndex == 0; }, [] { return Playerselection::vehicleIndex == 2; }},
    {"Gunselection::GunIndex", [] { Gunselection::GunIndex = 1; }, [] { return Gunselection::GunIndex == 0; },
     [] { return Gunselection::GunIndex == 1; }},
    {"buyPopUPForVehicles::PlayerCost", [] { buyPopUPForVehicles::PlayerCost = 5000; },
     [] { return buyPopUPForVehicles::PlayerCost == 0; },
     [] { return buyPopUPForVehicles::PlayerCost == 5000; }},
    {"buyPopUPForGun::PlayerCost", [] { buyPopUPForGun::PlayerCost = 700; },
     [] { return buyPopUPForGun::PlayerCost == 0; }, [] { return buyPopUPForGun::PlayerCost == 700; }},
    {"carSelection::carIndex", [] { carSelection::carIndex = 4; }, [] { return carSelection::carIndex == 0; },
     [] { return carSelection::carIndex == 4; }},
    {"playerCarControl::isDoubleSpeed", [] { playerCarControl::isDoubleSpeed = 1.5f; },
     [] { return playerCarControl::isDoubleSpeed == 1.0f; },
     [] { return playerCarControl::isDoubleSpeed == 1.5f; }},
    {"PlayerCamera::currentCamState",
     [] { PlayerCamera::currentCamState = PlayerCamera::CameraStates::gameEnd; },
     [] { return PlayerCamera::currentCamState == PlayerCamera::CameraStates::intro; },
     [] { return PlayerCamera::currentCamState == PlayerCamera::CameraStates::gameEnd; }},
    {"ZombiestargetLeft::Avalabletargets", [] { ZombiestargetLeft::Avalabletargets.resize(3); },
     [] { return ZombiestargetLeft::Avalabletargets.empty(); },
     [] { return ZombiestargetLeft::Avalabletargets.size() == 3; }},
    {"ZombiestargetRight::Avalabletargets", [] { ZombiestargetRight::Avalabletargets.resize(2); },
     [] { return ZombiestargetRight::Avalabletargets.empty(); },
     [] { return ZombiestargetRight::Avalabletargets.size() == 2; }},
    {"PromoIcon::pickGame", [] { PromoIcon::pickGame = 2; }, [] { return PromoIcon::pickGame == 0; },
     [] { return PromoIcon::pickGame == 2; }},
    {"GameEnd::showAds", [] { GameEnd::showAds.subscribe(rr::ObjectId{}, [] {}); },
     [] { return !GameEnd::showAds.hasSubscribers(); }, [] { return GameEnd::showAds.hasSubscribers(); }},
    {"OnpointerDown::buttonDown",
     [] { OnpointerDown::buttonDown.subscribe(rr::ObjectId{}, [](const std::string*) {}); },
     [] { return !OnpointerDown::buttonDown.hasSubscribers(); },
     [] { return OnpointerDown::buttonDown.hasSubscribers(); }},
    {"AdsManager::OnRewardedVideoCompleted",
     [] { AdsManager::OnRewardedVideoCompleted.subscribe(rr::ObjectId{}, [] {}); },
     [] { return !AdsManager::OnRewardedVideoCompleted.hasSubscribers(); },
     [] { return AdsManager::OnRewardedVideoCompleted.hasSubscribers(); }},
};

TEST(TwoEngines, OneAfterAnotherTheSecondStartsEveryGameStaticAtItsStart) {
    {
        // The inner braces end this engine before the second one is built, so the two never
        // overlap; the nested case has its own test.
        Engine first;
        for (const GameStatic& s : kStatics) {
            SCOPED_TRACE(s.name);
            ASSERT_TRUE(s.atStart()) << "a new engine starts it where the program did";
            s.change();
            // Shows that the change took hold. Without it, a change() that did nothing would let
            // the second engine's check pass while proving nothing.
            ASSERT_TRUE(s.asChanged());
        }
    }
    Engine second;
    for (const GameStatic& s : kStatics) {
        SCOPED_TRACE(s.name);
        // EXPECT rather than ASSERT, so one leaking static does not hide the rest; the trace names
        // the row that failed.
        EXPECT_TRUE(s.atStart()) << "the first engine's value leaked into the second";
    }
}

TEST(TwoEngines, ANestedEngineStartsAfreshAndTheOuterOneGetsItsOwnValuesBack) {
    Engine outer;
    for (const GameStatic& s : kStatics)
        s.change();
    {
        // Built while the outer engine is alive and its statics are already changed, so carIndex,
        // for example, stands at 4 outside and has to read 0 in here.
        Engine inner;
        for (const GameStatic& s : kStatics) {
            SCOPED_TRACE(s.name);
            EXPECT_TRUE(s.atStart()) << "the outer engine's value reached the inner one";
            s.change();
        }
    }
    // The inner engine is gone by this point. A static left at its starting value, such as a
    // carIndex of 0 instead of 4, fails here.
    for (const GameStatic& s : kStatics) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.asChanged()) << "the outer engine lost its value to the inner one";
    }
}

// A scene singleton says once in a run that it is not set; the next engine's run says so anew.
TEST(TwoEngines, AnEmptySingletonSaysSoOnceInEachEnginesRun) {
    // Declared ahead of both engines so that one capture spans both runs.
    rr::LogCapture log;
    // Counts matching lines over the whole capture, not per engine, so the expected numbers below
    // add up from run to run. Each comparison adds 0 or 1, so a line counts once.
    auto said = [&] {
        size_t n = 0;
        for (const auto& line : log.lines())
            n += line.find("GameController.Static is not set") != std::string::npos;
        return n;
    };
    {
        Engine first;
        EXPECT_EQ(GameController::Static.need("the first run"), nullptr);
        // Asked a second time on purpose: the count of 1 below then shows that the repeat stayed
        // silent.
        EXPECT_EQ(GameController::Static.need("the first run"), nullptr);
        EXPECT_EQ(said(), 1u);
    }
    Engine second;
    EXPECT_EQ(GameController::Static.need("the second run"), nullptr);
    // One line from the first run plus one from this run makes 2; a warning remembered across
    // engines would leave it at 1.
    EXPECT_EQ(said(), 2u) << "the first engine's warning held the second's back";
}

TEST(TwoEngines, ThePlatformsRunStateIsEachEnginesOwn) {
    auto store = rr::StoredSettings::inMemory();
    // The store is set once, ahead of every engine, and the local variable keeps ownership. All
    // three engines below therefore read the same bad value.
    rr::StoredSettings::setCurrent(store.get());
    store->setFloat("VehicleIndex", 1.5f); // a float in an int key: said once in a run
    rr::LogCapture log;
    auto said = [&] {
        size_t n = 0;
        for (const auto& line : log.lines())
            n += line.find("VehicleIndex") != std::string::npos;
        return n;
    };
    {
        Engine first;
        // Moves the frame count to 1, and the next line raises the quit request, so the outer
        // engine's state differs from a new engine's in both respects.
        rr::Time::Control::beginFrame(0.5f);
        rr::Application::quit();
        (void)StoredKeys::VehicleIndex.get();
        (void)StoredKeys::VehicleIndex.get();
        EXPECT_EQ(said(), 1u) << "a bad value is told of once in a run";
        {
            Engine second;
            // The outer engine stands at frame 1 with quit requested, yet the nested one has to
            // start at frame 0 with no request.
            EXPECT_EQ(rr::Time::frameCount(), 0);
            EXPECT_FALSE(rr::Application::quitRequested());
            (void)StoredKeys::VehicleIndex.get();
            EXPECT_EQ(said(), 2u) << "the second engine's run tells of it anew";
        }
        // With the nested engine gone, the outer engine's own frame count and quit request must be
        // back.
        EXPECT_EQ(rr::Time::frameCount(), 1);
        EXPECT_TRUE(rr::Application::quitRequested());
        (void)StoredKeys::VehicleIndex.get();
        // The total stays at 2 because this read adds no line; had the outer engine's record been
        // lost with the nested one, it would be 3.
        EXPECT_EQ(said(), 2u) << "the first engine still remembers it told";
    }
    // Built after both earlier engines have ended, so it checks succession where the second engine
    // checked nesting. Its single read brings the total from 2 to 3.
    Engine third;
    EXPECT_EQ(rr::Time::frameCount(), 0);
    (void)StoredKeys::VehicleIndex.get();
    EXPECT_EQ(said(), 3u);
    // Clears the current pointer before the local store is destroyed at the end of the test, as it
    // would otherwise dangle for whatever reads settings next. The checks above are all EXPECT, so
    // a failed one does not skip this line.
    rr::StoredSettings::setCurrent(nullptr);
}

} // namespace
