// The player's vehicle: driving, the lane limits, the end of the run, sparks and scrapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "gameplay/CameraShake.h"
#include "gameplay/GameController.h"
#include "gameplay/InputController.h"
#include "gameplay/PlayerCamera.h"
#include "gameplay/playerCarControl.h"
#include "hud/GamePlayStarter.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "presentation/SoundController.h"
#include "support/game_fixture.h"

using namespace rr;
using State = playerCarControl::PlayercarStates;

namespace {

// The tests advance the vehicle by whole physics steps and read its state after each. The run is
// loaded but never properly started, which keeps spawned traffic and zombies from disturbing the
// measurements.
class VehicleTest : public GameFixture {
  protected:
    // Starts a run on a quiet road: the start prompt never comes, so nothing is spawned.
    void start(int vehicle = 0) {
        // The index must be stored before loading, since the vehicle is created from it during
        // set-up.
        store->setInt("VehicleIndex", vehicle);
        ASSERT_TRUE(load());
        frames(1);
        scene().find("/HudController")->getComponent<GamePlayStarter>()->cancelInvoke("Show_Info");
        // The shake holds what the vehicle assigned, instead of running it down frame by frame.
        CameraShake::Static->setEnabled(false);
        car = playerCarControl::Static.get();
        ASSERT_NE(car, nullptr);
        body = car->entity().getComponent<Rigidbody>();
    }
    // Cues played so far on the sound pool.
    std::vector<std::string> cues() {
        // The cues are gathered source by source, so the list serves for counting and does not
        // give the order in which they sounded.
        std::vector<std::string> all;
        for (const auto& s : SoundController::Static->audioSources)
            if (s) all.insert(all.end(), s->played().begin(), s->played().end());
        return all;
    }
    long countCue(const std::string& cue) {
        auto c = cues();
        return std::count(c.begin(), c.end(), cue);
    }
    // Runs whole physics steps (frames of exactly one step each).
    void steps(int n) {
        // The old frame time comes back afterwards, so later calls to seconds() or frames() run at
        // the usual rate.
        float saved = frameTime;
        frameTime = Time::fixedDeltaTime;
        frames(n);
        frameTime = saved;
    }
    playerCarControl* car = nullptr;
    // This pointer is good only while the run lasts. The wreck loses its rigid body, so checks
    // after the end fetch the component again.
    Rigidbody* body = nullptr;
};

TEST_F(VehicleTest, WithoutSteeringItDrivesStraightAlongTheRoadWithNoYaw) {
    ASSERT_NO_FATAL_FAILURE(start());
    float x0 = car->entity().position().x;
    float z0 = car->entity().position().z;
    steps(50);
    Vec3 p = car->entity().position();
    EXPECT_FLOAT_EQ(p.x, x0);
    EXPECT_FLOAT_EQ(p.y, -0.443f);
    // The vehicle starts at a speed of 6 and gains from there, so the test asks for at least 6 *
    // 0.98 = 5.88 units.
    EXPECT_GT(p.z, z0 + 6 * 0.98f);
    EXPECT_EQ(car->entity().eulerAngles().y, 0.0f);
    EXPECT_EQ(body->velocity().x, 0.0f);
}

// Each step adds 0.3 % of what is missing to the top speed of 7.5. From 6 that is 1.5 * 0.003 =
// 0.0045. After 2000 steps about 0.25 % of the gap is left, well within 0.01, and the top is never
// passed.
TEST_F(VehicleTest, CruisingSpeedClosesAThreePerMilleShareOfTheGapToOneAndAQuarterTimesItsStart) {
    ASSERT_NO_FATAL_FAILURE(start());
    float start = car->carSpeed; // one step has run already
    float top = car->topSpeed();
    EXPECT_FLOAT_EQ(top, 6.0f * 1.25f);
    steps(1);
    EXPECT_NEAR(car->carSpeed, start + (top - start) * 0.003f, 1e-5);
    steps(2000);
    EXPECT_NEAR(car->carSpeed, top, 0.01f);
    EXPECT_LE(car->carSpeed, top);
    // The speed on the road is carSpeed times turnSpeed, so carSpeed alone is not in units per
    // second.
    EXPECT_NEAR(body->velocity().z, car->carSpeed * car->turnSpeed, 0.03f);
}

TEST_F(VehicleTest, FullSteeringHoldsItAtItsLeftLimitYawedByItsSidewaysSpeed) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The tilt is fed once and stays in force for all the steps that follow.
    Input::Feed::acceleration({-1, 0, 0});
    steps(200);
    float limit = car->limits[0];
    // The vehicle may be found up to one step's sideways travel beyond the limit, because it is
    // still being driven outwards between corrections.
    float stepTravel = car->steerAngle * car->turnSpeed * Time::fixedDeltaTime;
    for (int i = 0; i < 20; ++i) {
        steps(1);
        float x = car->entity().position().x;
        EXPECT_GE(x, limit - stepTravel - 1e-4f);
        EXPECT_LE(x, limit + 1e-4f);
    }
    // The limit holds the position and not the velocity: the sideways speed stays at its full
    // value, and so does the yaw that is worked out from it.
    float vx = body->velocity().x;
    EXPECT_FLOAT_EQ(vx, -car->steerAngle * car->turnSpeed);
    EXPECT_NEAR(car->entity().eulerAngles().y, vx * car->tilt, 1e-3);
    EXPECT_LT(car->entity().eulerAngles().y, 0) << "steering towards -x turns the nose towards -x";
}

TEST_F(VehicleTest, TiltIsDoubledWhenEnabledAndTheBoostFactorIsReset) {
    // The factor is static and outlives a run, so a value left from before has to be reset when
    // the vehicle starts.
    playerCarControl::isDoubleSpeed = 1.5f;
    ASSERT_NO_FATAL_FAILURE(start());
    // The vehicle doubles the tilt on its own copy. The template keeps the authored value, or each
    // new run would double it again.
    float authored = scene().findTemplate("Vehicle0")->getComponent<playerCarControl>()->tilt;
    EXPECT_FLOAT_EQ(car->tilt, 2 * authored) << "the template holds half";
    EXPECT_EQ(playerCarControl::isDoubleSpeed, 1.0f);
    EXPECT_EQ(PlayerCamera::targetTrans.get(), car->camTarget.get());
}

// The end takes two steps. The first finds health at 0, goes to dead and plays the crash. The
// second carries out the end and goes to none, so that none of it is repeated.
TEST_F(VehicleTest, HealthAtExactlyZeroEndsTheRunAndTheWreckStops) {
    ASSERT_NO_FATAL_FAILURE(start());
    car->health = 0;
    steps(1);
    EXPECT_EQ(car->presentstate, State::dead);
    EXPECT_EQ(countCue("crash"), 1);
    steps(1);
    EXPECT_EQ(car->presentstate, State::none);
    EXPECT_EQ(PlayerCamera::currentCamState, PlayerCamera::CameraStates::gameEnd);
    EXPECT_TRUE(GameController::Static->isgameOver);
    // This can be compared exactly because start() disabled the shake, which would otherwise run
    // the value down.
    EXPECT_EQ(CameraShake::Static->shake, 1.0f);
    EXPECT_EQ(car->carSpeed, 0.0f);
    auto* anim = car->entity().getComponentInChildren<Animator>();
    // The animator may already have used up the trigger by entering the state, so either sign is
    // accepted.
    EXPECT_TRUE(anim->triggerCount("Dead") == 1 || anim->currentState() == "Dead")
        << "the driver's Dead trigger was set";
    EXPECT_EQ(SoundController::Static->Booster->volume, 0.0f);
    EXPECT_NE(scene().find("Explosion"), nullptr);
    // The rigid body is checked only after another frame, which leaves time for its removal to
    // take effect.
    frames(1);
    EXPECT_EQ(car->entity().getComponent<Rigidbody>(), nullptr) << "the wreck's rigid body is gone";
    EXPECT_FALSE(car->entity().getComponent<Collider>()->enabled());
    Vec3 wreck = car->entity().position();
    steps(50);
    EXPECT_EQ(car->entity().position(), wreck);
    EXPECT_EQ(countCue("crash"), 1);
}

TEST_F(VehicleTest, AnEnemyCarEndsTheRunAtOnceAndIsPushedAlongTheRoad) {
    ASSERT_NO_FATAL_FAILURE(start());
    steps(150); // past the first 2 s of sparks-free level time does not matter here
    Vec3 p = car->entity().position();
    Entity* enemy = scene().createEntity("Enemy");
    enemy->tag = "EnemyCars";
    // The enemy stands just ahead without a rigid body of its own, so the contact comes from the
    // vehicle driving into it.
    enemy->setPosition({p.x, 0, p.z + 3.5f});
    enemy->addComponent<BoxCollider>()->size = {1.8f, 1.4f, 2};
    // The guard ends the loop after 100 steps, so a missed contact fails at the check below and
    // does not hang.
    int guard = 0;
    while (car->presentstate == State::move && guard++ < 100)
        steps(1);
    ASSERT_EQ(car->presentstate, State::dead);
    EXPECT_EQ(countCue("crash"), 1) << "crash plays at once";
    EXPECT_FLOAT_EQ(CameraShake::Static->shake, 0.01f);
    EXPECT_FALSE(GameController::Static->isgameOver) << "the end follows in the next physics step";
    auto* pushed = enemy->getComponent<Rigidbody>();
    ASSERT_NE(pushed, nullptr) << "the enemy car gets a rigid body at contact";
    // The level is past its first 2 seconds here, so the waiting time for sparks is not what holds
    // them back.
    EXPECT_EQ(scene().find("Sparks"), nullptr) << "a hit by an enemy car never makes sparks";
    steps(1);
    EXPECT_EQ(car->presentstate, State::none);
    EXPECT_TRUE(GameController::Static->isgameOver);
    EXPECT_GT(pushed->velocity().z, 1.0f);
}

TEST_F(VehicleTest, ScrapingADamagingZoneShakesEachTimeButPlaysCarHitAtMostTwiceASecond) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto scrape = [&] {
        // A damaging zone appears over the vehicle, then goes: one trigger entry each time.
        Entity* zone = scene().createEntity("Scrape");
        zone->tag = "Damagecars";
        zone->setPosition(car->entity().position() + Vec3{0, 0.6f, 0});
        auto* box = zone->addComponent<BoxCollider>();
        box->setTrigger(true);
        box->size = {4, 2, 6};
        steps(1);
        scene().destroy(zone);
        // The shake is disabled and would keep its value, so it is cleared here to let the next
        // scrape be measured from zero.
        CameraShake::Static->shake = 0;
        steps(1);
    };
    scrape(); // level time is below 0.5 s: no sound
    EXPECT_EQ(countCue("CarHit"), 0);
    // These steps take the level time past the half second in which the sound is held back.
    steps(30);
    float shakes = 0;
    // This scrape is written out because the helper clears the shake before it could be read.
    Entity* zone = scene().createEntity("Scrape");
    zone->tag = "Damagecars";
    zone->setPosition(car->entity().position() + Vec3{0, 0.6f, 0});
    zone->addComponent<BoxCollider>()->setTrigger(true);
    zone->getComponent<BoxCollider>()->size = {4, 2, 6};
    steps(1);
    shakes += CameraShake::Static->shake;
    EXPECT_EQ(countCue("CarHit"), 1);
    scene().destroy(zone);
    steps(1);
    CameraShake::Static->shake = 0;
    scrape();
    EXPECT_EQ(countCue("CarHit"), 1) << "a second scrape within 0.5 s is silent";
    EXPECT_FLOAT_EQ(shakes, 0.03f);
    EXPECT_FLOAT_EQ(car->health, 1.0f) << "damaging zones do not lower health";
}

// Both waits last 2 seconds: one from the start of the level and one from the last sparks. The 120
// steps between the bumps get past the first, and the third bump falls inside the second.
TEST_F(VehicleTest, SparksFlyAtMostEveryTwoSecondsAndNeverInTheFirstTwo) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto bump = [&] {
        Entity* post = scene().createEntity("Post");
        Vec3 p = car->entity().position();
        // The post stands a little to the side and ahead, so the vehicle brushes it instead of
        // meeting it head on.
        post->setPosition({p.x + 1.0f, 0, p.z + 0.5f});
        post->addComponent<BoxCollider>()->size = {0.6f, 2, 0.6f};
        steps(2);
        scene().destroy(post);
        steps(1);
    };
    auto sparks = [&] {
        size_t n = 0;
        scene().forEachEntity([&](Entity& e) { n += e.name == "Sparks"; });
        return n;
    };
    bump();
    EXPECT_EQ(sparks(), 0u) << "no sparks in the first 2 s of the level";
    steps(120);
    bump();
    size_t first = sparks();
    // One contact may make more than one set of sparks, so the exact number is left open and the
    // next check compares with it.
    EXPECT_GE(first, 1u);
    bump();
    EXPECT_EQ(sparks(), first) << "a second contact within 2 s makes none";
}

// Left and Right each follow their own slots, but Idle depends on the right side alone. One zombie
// on the left therefore leaves Idle on, and one on the right turns it off.
TEST_F(VehicleTest, ClingingZombiesShowOnTheDriversAnimation) {
    struct Case {
        int left, right;
        bool idle, l, r;
    };
    ASSERT_NO_FATAL_FAILURE(start());
    auto* anim = car->entity().getComponentInChildren<Animator>();
    for (Case c : {Case{0, 0, true, false, false}, Case{1, 0, true, true, false},
                   Case{0, 1, false, false, true}, Case{1, 1, false, true, true}}) {
        car->leftslots = c.left;
        car->rightslots = c.right;
        steps(1);
        EXPECT_EQ(anim->getBool("Idle"), c.idle) << c.left << c.right;
        EXPECT_EQ(anim->getBool("Left"), c.l) << c.left << c.right;
        EXPECT_EQ(anim->getBool("Right"), c.r) << c.left << c.right;
    }
}

// The tilt threshold lies between 0.2, which leaves the trails off, and 0.25, which turns them on.
// A strong tilt to the left does nothing, while the left key does.
TEST_F(VehicleTest, SkidTrailsFollowTheKeyboardAxisAndOnlyTheRightwardTilt) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto trailsOn = [&] {
        bool a = car->skid_marks[0]->enabled(), b = car->skid_marks[1]->enabled();
        EXPECT_EQ(a, b);
        return a;
    };
    struct Case {
        float tilt;
        bool leftKey, on;
    };
    for (Case c : {Case{0, false, false}, Case{0.25f, false, true}, Case{0.2f, false, false},
                   Case{-0.9f, false, false}, Case{0, true, true}}) {
        Input::Feed::acceleration({c.tilt, 0, 0});
        // The key is never let go, so this case has to stay last or it would turn the trails on
        // for those after it.
        if (c.leftKey) frames(1, [] { Input::Feed::keyDown("Left"); });
        steps(2);
        EXPECT_EQ(trailsOn(), c.on) << c.tilt << " " << c.leftKey;
    }
}

TEST_F(VehicleTest, EachMountPointFiresItsBulletAtItsPoseForASecondAndAHalf) {
    ASSERT_NO_FATAL_FAILURE(start());
    car->Bulletegenerateinposition3();
    Entity* bullet = nullptr;
    scene().forEachEntity([&](Entity& e) {
        if (e.name == "BulletRight") bullet = &e;
    });
    ASSERT_NE(bullet, nullptr);
    // The pose is compared before any frame runs, because the bullet flies off after that.
    EXPECT_EQ(bullet->position(), car->BulletPosition3->position());
    EXPECT_EQ(countCue("Bullet1"), 1);
    // The reference turns false once the bullet is gone, whereas the plain pointer must not be
    // used after its removal. The two waits end at 1.45 and 1.55 seconds.
    EntityRef ref(bullet);
    seconds(1.45);
    EXPECT_TRUE(ref);
    seconds(0.1);
    EXPECT_FALSE(ref);
}

} // namespace

namespace {

// The parameters are the vehicle index, the tilt that holds a lane limit and the name of the
// enemy's template.
class VehiclePassing : public VehicleTest,
                       public ::testing::WithParamInterface<std::tuple<int, float, const char*>> {};

TEST_P(VehiclePassing, EveryVehicleHeldAtEitherLimitPassesCentreLineCarsOfEveryKind) {
    const auto [vehicle, tilt, enemy] = GetParam();
    // The tilt is fed before the scene loads, so the vehicle steers outwards from its first step
    // and has reached the limit when the enemy appears.
    Input::Feed::acceleration({tilt, 0, 0});
    ASSERT_NO_FATAL_FAILURE(start(vehicle));
    steps(100);
    Vec3 p = car->entity().position();
    // The enemy is placed at x 0, 8 units ahead, so only the sideways distance at the lane limit
    // keeps the two apart.
    scene().instantiate(*scene().findTemplate(enemy), {0, 0, p.z + 8}, Quat::identity());
    steps(250);
    EXPECT_EQ(car->presentstate, State::move);
    // More than 20 units of progress show that the vehicle drove on and was not stopped or held
    // up. The state check alone would also accept a vehicle that stood still.
    EXPECT_GT(car->entity().position().z, p.z + 20);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehiclePassing,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(-1.0f, 1.0f),
                                            ::testing::Values("EnemySedan", "EnemyTruck")),
                         [](const auto& info) {
                             // Three vehicles, two sides and two enemies make 12 tests, with names
                             // such as Vehicle0LeftEnemySedan.
                             return "Vehicle" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) < 0 ? "Left" : "Right") +
                                    std::get<2>(info.param);
                         });

} // namespace
