// The run controller: setting a run up, the side cycle, and spawning by distance.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <set>

#include "gameplay/GameController.h"
#include "gameplay/playerCarControl.h"
#include "support/game_fixture.h"

using namespace rr;
using Side = GameController::ZombieCreateStates;

namespace {

// The controller spawns by how far the vehicle has come. A vehicle that stands still until told
// otherwise lets a test pick the exact distance at which something falls due.
class RunControllerTest : public GameFixture {
  protected:
    // Loads the driving scene with a stand-in vehicle that only moves when the test moves it.
    void loadWithStandIn() {
        ASSERT_TRUE(load());
        standIn = scene().createEntity("StandIn");
        standIn->tag = "Player";
        frames(1);
        gc = GameController::Static.get();
        ASSERT_NE(gc, nullptr);
    }
    size_t count(const std::string& name) const {
        size_t n = 0;
        // A destroyed entity can still turn up in the walk until it is removed, so those pending
        // removal are left out.
        loop->scene().forEachEntity([&](Entity& e) { n += e.name == name && !e.isPendingRemoval(); });
        return n;
    }
    size_t cars() const {
        size_t n = 0;
        loop->scene().forEachEntity([&](Entity& e) { n += e.tag == "EnemyCars" && !e.isPendingRemoval(); });
        return n;
    }
    // Zombies of the two sides are named SmartZombie and those of the middle RoadZombie.
    size_t zombies() const { return count("SmartZombie") + count("RoadZombie"); }
    // One call is one frame and so one spawning decision. Calling it twice with the same z gives
    // the controller a second frame without any progress.
    void moveTo(float z) {
        standIn->setPosition({0, -0.443f, z});
        frames(1);
    }
    Entity* standIn = nullptr;
    GameController* gc = nullptr;
};

TEST_F(RunControllerTest, AVehicleAlreadyInTheSceneIsUsedAndNoneIsCloned) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    EXPECT_EQ(gc->playerobject.get(), standIn);
    EXPECT_EQ(count("Vehicle0"), 0u);
}

// An empty stored value leaves the setting unwritten, which is a different case from storing 0.
struct StoredVehicleCase {
    const char* name;
    std::optional<int32_t> stored;
    const char* expected;
    bool logs;
};

class StoredVehicle : public RunControllerTest, public ::testing::WithParamInterface<StoredVehicleCase> {};

TEST_P(StoredVehicle, StoredVehicleIndexChoosesTheTemplateAndABadOneFallsBackToZero) {
    const StoredVehicleCase& c = GetParam();
    // The setting must be in the store before the scene loads, because the vehicle is chosen while
    // the run is set up.
    if (c.stored) store->setInt("VehicleIndex", *c.stored);
    LogCapture log;
    ASSERT_TRUE(load());
    frames(1);
    ASSERT_NE(GameController::Static.get(), nullptr);
    EXPECT_EQ(GameController::Static->playerobject->name, c.expected);
    // Comparing with the flag checks both ways: a bad index must be reported, and a good or
    // missing one must not be.
    EXPECT_EQ(log.contains("names no vehicle of this scene; driving vehicle 0"), c.logs);
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, StoredVehicle,
    ::testing::Values(StoredVehicleCase{"NothingStored", std::nullopt, "Vehicle0", false},
                      StoredVehicleCase{"Two", 2, "Vehicle2", false},
                      StoredVehicleCase{"SevenIsNoVehicle", 7, "Vehicle0", true},
                      StoredVehicleCase{"MinusOne", -1, "Vehicle0", true}),
    [](const ::testing::TestParamInfo<StoredVehicleCase>& info) { return std::string(info.param.name); });

// The distance must be more than 35, not equal to it. The car then stands 50 ahead of the vehicle,
// at 35.01 + 50 = 85.01, and the anchor moves to 35.01, from which the next 35 units count.
TEST_F(RunControllerTest, FirstCarComesOnceProgressExceeds35UnitsFiftyAheadOnTheCentreLine) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    moveTo(20); // a zombie attempt is not due either (20 < 25)
    moveTo(35);
    EXPECT_EQ(cars(), 0u) << "exactly 35 units spawn nothing";
    moveTo(35.01f);
    ASSERT_EQ(cars(), 1u);
    Entity* car = nullptr;
    scene().forEachEntity([&](Entity& e) {
        if (e.tag == "EnemyCars") car = &e;
    });
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->position().x, 0, 1e-5);
    EXPECT_NEAR(car->position().z, 85.01f, 1e-4);
    EXPECT_EQ(car->rotation(), Quat::identity());
    EXPECT_FLOAT_EQ(gc->LastPosition, 35.01f);
}

// At 40 both the 35 units for a car and the 25 for a zombie have passed, but a frame that makes a
// car makes no zombie. The zombie's anchor has not moved, so its attempt is still due on the next
// frame, even without progress.
TEST_F(RunControllerTest, TheCarGoesFirstAndTheZombieAttemptWaitsForALaterFrame) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    moveTo(40); // both distances are due
    EXPECT_EQ(cars(), 1u);
    EXPECT_EQ(zombies(), 0u);
    moveTo(40);
    EXPECT_EQ(zombies(), 1u);
    EXPECT_FLOAT_EQ(gc->finalposition, 40);
}

TEST_F(RunControllerTest, AVehicleThatDoesNotAdvanceNeverCausesASpawn) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    // Twenty seconds go through the whole side cycle, which shows that time alone brings nothing.
    seconds(20);
    EXPECT_EQ(cars() + zombies(), 0u);
}

TEST_F(RunControllerTest, NothingSpawnsBeforeTheStartOrAfterTheEnd) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    for (float z = 0; z < 500; z += 10)
        moveTo(z);
    EXPECT_EQ(cars() + zombies(), 0u);
    gc->isGameStarted = true;
    // Both flags are set now, and the end has to win over the start.
    gc->isgameOver = true;
    for (float z = 500; z < 1000; z += 10)
        moveTo(z);
    EXPECT_EQ(cars() + zombies(), 0u);
}

// The full cycle takes 15 seconds. The sample times lie 0.1 s either side of a change, so the
// rounding of whole frames cannot tip a check.
TEST_F(RunControllerTest, SidesCycleLeftRightMiddleFiveSecondsEach) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    struct At {
        double t;
        Side side;
    };
    // Loading has already run one frame, so the clock starts at 1/60 and each wait covers only the
    // difference to the next sample.
    double now = 1.0 / 60;
    for (At a :
         {At{0.5, Side::left}, At{4.9, Side::left}, At{5.1, Side::right}, At{9.9, Side::right},
          At{10.1, Side::middle}, At{14.9, Side::middle}, At{15.1, Side::left}, At{20.1, Side::right}}) {
        seconds(a.t - now);
        now = a.t;
        EXPECT_EQ(gc->presentstate, a.side) << "at " << a.t << " s";
    }
}

// The blocked attempt at 26 still moves the anchor there. At 50 only 24 units have passed, so
// nothing is due although the side now has room. At 51.5 it is 25.5, and the new zombie raises the
// count from 1 to 2.
TEST_F(RunControllerTest, TwoSmartZombiesOnASideBlockThatSideButTheAttemptStillMovesTheAnchor) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    ASSERT_EQ(gc->presentstate, Side::left);
    gc->numberofzombiesleft = 2;
    moveTo(26);
    EXPECT_EQ(zombies(), 0u);
    EXPECT_FLOAT_EQ(gc->finalposition, 26);
    gc->numberofzombiesleft = 1;
    moveTo(50);
    EXPECT_EQ(zombies(), 0u) << "the next attempt waits for another 25 units";
    moveTo(51.5f);
    EXPECT_EQ(count("SmartZombie"), 1u);
    EXPECT_EQ(gc->numberofzombiesleft, 2);
}

// A level's crowd: its travel between zombie attempts and its smart zombies per verge, and the
// highway's in force wherever a figure is out of range.
struct CrowdCase {
    const char* name;
    float spacing;
    int32_t cap;
    size_t zombies; // left-verge zombies over 200 units, a unit a frame
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// CrowdCase. It makes failures show the case's name.
void PrintTo(const CrowdCase& c, std::ostream* os) {
    *os << c.name;
}

class Crowd : public RunControllerTest, public ::testing::WithParamInterface<CrowdCase> {};

// Spacing and cap fall back separately: a bad spacing with a cap of 50 gives the 7 of a spacing of
// 25. A bad cap is replaced, not clamped: 1000 at a spacing of 10 gives 2, where a clamp to a high
// limit would allow up to 18.
TEST_P(Crowd, SpacingAndCapSetHowManySideZombiesComeAndBadFiguresPlayAsTheHighway) {
    const CrowdCase& c = GetParam();
    loadWithStandIn();
    gc->isGameStarted = true;
    gc->zombieSpacing = c.spacing;
    gc->sideZombieCap = c.cap;
    for (float z = 1; z <= 200; z += 1) {
        // The side is set again before every step, so that the timed cycle cannot send an attempt
        // elsewhere.
        gc->presentstate = Side::left;
        moveTo(z);
    }
    EXPECT_EQ(count("SmartZombie"), c.zombies);
    EXPECT_EQ(gc->numberofzombiesleft, static_cast<int32_t>(c.zombies));
}

// An attempt every spacing + 1 units: 200 / 26 is 7 at the highway's 25, 200 / 11 is 18 at 10.
INSTANTIATE_TEST_SUITE_P(
    Figures, Crowd,
    ::testing::Values(CrowdCase{"TheHighways", GameController::kZombieSpacing, GameController::kSideZombieCap,
                                2},
                      CrowdCase{"TighterAndHigher", 10, 50, 18},
                      CrowdCase{"HighCapAtTheHighwaysSpacing", 25, 50, 7},
                      CrowdCase{"NoSideZombies", 10, 0, 0},
                      CrowdCase{"NotANumberSpacing", std::numeric_limits<float>::quiet_NaN(), 50, 7},
                      CrowdCase{"ZeroSpacing", 0, 50, 7}, CrowdCase{"NegativeSpacing", -10, 50, 7},
                      CrowdCase{"InfiniteSpacing", std::numeric_limits<float>::infinity(), 50, 7},
                      CrowdCase{"NegativeCap", 10, -1, 2}, CrowdCase{"CapPastTheMost", 10, 1000, 2}),
    [](const ::testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

// Here dz is the distance ahead of the vehicle, while x is a place across the road.
struct SideCase {
    Side side;
    const char* name;
    float x, dz;
};

class ZombieSide : public RunControllerTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ZombieSide, ZombiesSpawnAtTheirSidesOffsets) {
    const SideCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    gc->presentstate = c.side;
    // At 30 a zombie is due but a car is not, so the car cannot take the frame. The left zombie
    // then stands at z 30 + 40 = 70 and the right one at 60.
    moveTo(30);
    Entity* z = scene().find(c.name);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->position(), (Vec3{c.x, -0.406f, 30 + c.dz}));
}

INSTANTIATE_TEST_SUITE_P(Sides, ZombieSide,
                         ::testing::Values(SideCase{Side::left, "SmartZombie", -3.5f, 40},
                                           SideCase{Side::right, "SmartZombie", 3.5f, 30}),
                         [](const ::testing::TestParamInfo<SideCase>& info) {
                             return info.param.side == Side::left ? std::string("Left")
                                                                  : std::string("Right");
                         });

TEST_F(RunControllerTest, MiddleZombiesStandOnWholeLanesFromMinusTwoToThreeAndGoAfterFifteenSeconds) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    std::set<int> xs;
    for (int i = 0; i < 60; ++i) {
        gc->presentstate = Side::middle;
        // Each step of 26 makes a zombie attempt due, but every second step also passes the car's
        // 35 units and goes to the car. About 30 of the 60 steps therefore bring a zombie, enough
        // to look for all six lanes.
        moveTo(26.0f * static_cast<float>(i + 1));
        scene().forEachEntity([&](Entity& e) {
            if (e.name == "RoadZombie") xs.insert(static_cast<int>(e.position().x));
        });
    }
    EXPECT_EQ(xs, (std::set<int>{-2, -1, 0, 1, 2, 3}));
    size_t before = zombies();
    // The vehicle stands still meanwhile, so no new zombies replace those that run out their 15
    // seconds.
    seconds(15.1);
    EXPECT_LT(zombies(), before);
    EXPECT_EQ(count("RoadZombie"), 0u);
}

TEST_F(RunControllerTest, EnemyCarsAreRemovedFifteenSecondsAfterTheyAppear) {
    ASSERT_NO_FATAL_FAILURE(loadWithStandIn());
    gc->isGameStarted = true;
    moveTo(36);
    ASSERT_EQ(cars(), 1u);
    // The two waits end at 14.9 and 15.1 seconds, on either side of the removal.
    seconds(14.9);
    EXPECT_EQ(cars(), 1u);
    seconds(0.2);
    EXPECT_EQ(cars(), 0u);
}

} // namespace
