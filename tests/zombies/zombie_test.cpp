// Zombies: hold points, clinging and the drain, the ways they die and what each death pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "gameplay/CameraShake.h"
#include "gameplay/GameController.h"
#include "gameplay/playerCarControl.h"
#include "hud/GamePlayStarter.h"
#include "hud/KillPopup.h"
#include "hud/Zub_IngameUiControl.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_fixture.h"
#include "zombies/DeadZombie.h"
#include "zombies/NormalZombieController.h"
#include "zombies/SmartZombieController.h"
#include "zombies/ZombiestargetLeft.h"

using namespace rr;
using Smart = SmartZombieController;
using Side = GameController::ZombieCreateStates;

namespace {

// Loads the real game scene, puts zombies into it by hand and checks how they walk, cling, drain
// the vehicle and die, and what is credited. Settings in the store are written before start(),
// which loads the scene and fills the shared pointers gc, hud and car; spawn() then clones a
// zombie and latch() fixes it to its hold point. Some tests call onTriggerEnter directly with a
// made-up collider, so a strike needs no physics and no frame. Others fire the vehicle's guns and
// let frames run until the bullet lands. The parameterised fixtures below repeat this over frame
// rates, guns and vehicles.
class ZombieTest : public GameFixture {
  protected:
    // A run whose start prompt never comes: nothing spawns by itself, zombies come from the test.
    void start() {
        // A failed assertion here only returns from start(), so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with gc, hud and car still null.
        ASSERT_TRUE(load());
        frames(1);
        // The prompt is cancelled by the name of its call, so this string must keep matching the
        // one the starter uses. If the prompt came, the run would begin spawning zombies of its
        // own and the counts below would no longer hold.
        scene().find("/HudController")->getComponent<GamePlayStarter>()->cancelInvoke("Show_Info");
        gc = GameController::Static.get();
        hud = Zub_IngameUiControl::Static.get();
        car = playerCarControl::Static.get();
        frames(1);
        // Two free points a side is the ground the tests stand on: two zombies on one side use up
        // its list, and a third needs one to be given back.
        ASSERT_EQ(ZombiestargetLeft::Avalabletargets.size(), 2u);
        ASSERT_EQ(ZombiestargetRight::Avalabletargets.size(), 2u);
    }
    // A smart zombie cloned as the run controller clones one on that side.
    Smart* spawn(Side side, Vec3 at) {
        // The side is not passed to the clone; it is taken from presentstate, so this has to be
        // set before instantiating.
        gc->presentstate = side;
        Entity* z = scene().instantiate(*scene().findTemplate("SmartZombie"), at, Quat::identity());
        // The test does the controller's counting here, so that a zombie's removal has something
        // to take off. With two spawned on the left and one destroyed, the count must read 1. A
        // zombie in the middle is in neither count.
        if (side == Side::left) ++gc->numberofzombiesleft;
        if (side == Side::right) ++gc->numberofzombiesright;
        // A frame passes before the zombie is handed back, so callers can read isLeft and its hold
        // point straight away. The vehicle moves in that frame too, so a position measured before
        // spawn() is slightly old afterwards.
        frames(1);
        return z->getComponent<Smart>();
    }
    // Dereferences without a check: the entity must be alive and carry a collider.
    Collider& colliderOf(const EntityRef& e) { return *e->getComponent<Collider>(); }
    // Latches a zombie onto its own hold point, as its trigger entry does.
    void latch(Smart* z) {
        const EntityRef& point = z->isLeft ? z->zombiepositionLeft : z->zombiepositionRight;
        ASSERT_TRUE(point);
        // The entry is called with the point's own collider, so the zombie can be spawned anywhere
        // and need not travel to the vehicle first.
        z->onTriggerEnter(colliderOf(point));
        frames(1);
        ASSERT_EQ(z->PresentState, Smart::ZombieStates::Attack);
    }
    // A stand-in collider with the given tag or name, as the thing that strikes a zombie.
    Collider& striker(const std::string& name, const std::string& tag) {
        // Name and tag are separate because zombies are struck by either: bullets are passed with
        // the tag "Bullets", while the vehicle's front trigger also works by the name "carTrigger"
        // with an empty tag.
        Entity* e = scene().createEntity(name);
        e->tag = tag;
        // Far below the road and a trigger, so physics does not bring it into contact with
        // anything; the strikes are those the test makes itself.
        e->setPosition({0, -50, 0});
        auto* c = e->addComponent<SphereCollider>();
        c->setTrigger(true);
        return *c;
    }
    // The kill pop-ups showing now.
    std::vector<KillPopup*> popups() {
        std::vector<KillPopup*> out;
        scene().forEachEntity([&](Entity& e) {
            // A destroyed entity can still be listed until its removal is carried out, so those
            // already on their way out are left out of the count.
            if (auto* p = e.getComponent<KillPopup>(); p && !e.isPendingRemoval()) out.push_back(p);
        });
        return out;
    }
    // Null until start() has run. The scene owns all three objects; these are plain pointers into
    // it.
    GameController* gc = nullptr;
    Zub_IngameUiControl* hud = nullptr;
    playerCarControl* car = nullptr;
};

TEST_F(ZombieTest, EachZombieTakesItsOwnHoldPointAndGivesItBackWhenItGoes) {
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* a = spawn(Side::left, {-3.5f, -0.406f, 40});
    Smart* b = spawn(Side::left, {-3.5f, -0.406f, 45});
    EXPECT_TRUE(a->isLeft);
    EXPECT_NE(a->zombiepositionLeft.get(), b->zombiepositionLeft.get());
    EXPECT_TRUE(ZombiestargetLeft::Avalabletargets.empty());
    // The reference is copied before the zombie is destroyed, because a must not be read once the
    // next frame has removed it.
    EntityRef given = a->zombiepositionLeft;
    scene().destroy(&a->entity());
    frames(1);
    ASSERT_EQ(ZombiestargetLeft::Avalabletargets.size(), 1u);
    EXPECT_EQ(ZombiestargetLeft::Avalabletargets[0].get(), given.get());
    EXPECT_EQ(gc->numberofzombiesleft, 1);
    Smart* c = spawn(Side::left, {-3.5f, -0.406f, 50});
    EXPECT_EQ(c->zombiepositionLeft.get(), given.get()) << "the freed point goes to the next zombie";
}

TEST_F(ZombieTest, ALeftZombieWalksRunsAndLeapsOnlyWhenTheVehicleIsNearAndInFront) {
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 60});
    EXPECT_NEAR(z->entity().eulerAngles().y, 90, 1e-3) << "it turns to face across the road";
    frames(1);
    EXPECT_EQ(z->PresentState, Smart::ZombieStates::walk);
    // The vehicle is about 60 away; bring it within 20, then within 12 and in front.
    car->entity().getComponent<Rigidbody>()->setPosition({0, -0.443f, 45});
    // The zombie was placed at z 60 and the vehicle is now at 45, so the gap is about 15: inside
    // 20, which starts the run, but outside 12, which would start the leap.
    frames(2);
    EXPECT_EQ(z->PresentState, Smart::ZombieStates::run);
    // The position is read again because the zombie has been moving since it was spawned; the
    // vehicle is then put 1 short of it, so the zombie is near and still ahead.
    Vec3 zp = z->entity().position();
    car->entity().getComponent<Rigidbody>()->setPosition({0, -0.443f, zp.z - 1.0f});
    frames(2);
    EXPECT_EQ(z->PresentState, Smart::ZombieStates::jumpToCar);
}

struct DrainCase {
    float frameTime;
};
// Names the case by its rate in test output: a frame time of 1/30 prints as about 30 fps.
void PrintTo(const DrainCase& c, std::ostream* os) {
    *os << 1 / c.frameTime << " fps";
}

// The parameter is applied after the zombie has latched, so the set-up frames run at the fixture's
// own frame time and the measured ones at the rate under test.
class DrainTest : public ZombieTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(DrainTest, OneClingingZombieDrainsTheVehicleIn2000SixtiethsOfASecond) {
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 20});
    latch(z);
    // Keep the vehicle clear of everything while it is drained.
    frameTime = GetParam().frameTime;
    float seconds = 0;
    // The limit of 60 seconds ends the loop if the drain never empties the vehicle; the check
    // below then fails instead of the test hanging.
    while (car->health > 0 && seconds < 60) {
        frames(1);
        seconds += frameTime;
    }
    // A clinger takes 0.0005 per sixtieth of a second, so a full health of 1 lasts 2000 sixtieths,
    // about 33.3 s. The tolerance of 0.05 s is wider than the longest frame tested, 1/30 s, since
    // the loop can stop only on a whole frame.
    EXPECT_NEAR(seconds, 2000.0f / 60.0f, 0.05f) << "the same game time at any frame rate";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DrainTest,
                         ::testing::Values(DrainCase{1.0f / 60}, DrainCase{1.0f / 30},
                                           DrainCase{1.0f / 120}));

class ShotTest : public ZombieTest, public ::testing::WithParamInterface<DrainCase> {
  protected:
    // Fires the gun on the flank and end where the zombie clings; true once its bar has dropped.
    bool shootAt(Smart* z) {
        // Which end the zombie holds is read from the name of its hold point: "Front" in the name
        // means the front gun, anything else the rear one. A zombie has a point on its own side,
        // so the left one is tried first.
        bool front = z->zombiepositionLeft ? z->zombiepositionLeft->name.find("Front") != std::string::npos
                                           : z->zombiepositionRight->name.find("Front") != std::string::npos;
        // Guns 1 and 2 are the left flank's front and rear, 3 and 4 the right flank's front and
        // rear.
        if (z->isLeft)
            front ? car->Bulletegenerateinposition1() : car->Bulletegenerateinposition2();
        else
            front ? car->Bulletegenerateinposition3() : car->Bulletegenerateinposition4();
        // Read after the gun has fired, so a drop has to come from the bullet's arrival in the
        // frames that follow, within a quarter of a second.
        float before = z->barFill();
        seconds(0.25);
        return z->barFill() < before;
    }
};

TEST_P(ShotTest, EveryShotAtAClingerHitsAtAnyFrameRateAndAnyPhaseOfThePhysicsStep) {
    ASSERT_NO_FATAL_FAILURE(start());
    frameTime = GetParam().frameTime;
    int hits = 0, shots = 0;
    for (int i = 0; i < 24; ++i) {
        // Even shots go to the left flank and odd ones to the right, so 24 shots give twelve to
        // each.
        Smart* z = spawn(i % 2 ? Side::right : Side::left, {i % 2 ? 3.5f : -3.5f, -0.406f, 20});
        latch(z);
        frames(i % 7); // a different phase of the fixed step for each shot
        hits += shootAt(z);
        ++shots;
        // Destroying the zombie gives its hold point back. Without this the third zombie on a side
        // would find no free point and could not be latched.
        scene().destroy(&z->entity());
        frames(1);
    }
    EXPECT_EQ(hits, shots);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ShotTest,
                         ::testing::Values(DrainCase{1.0f / 30}, DrainCase{1.0f / 60}, DrainCase{1.0f / 120},
                                           DrainCase{1.0f / 144}));

// A zombie standing on the road beside a gun, level with its muzzle, is hit by its shot: the guns
// fire at the height of a standing zombie, on every vehicle and both flanks.
class GunAtMuzzle : public ZombieTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(GunAtMuzzle, EveryGunHitsAZombieStandingBesideItsMuzzle) {
    const auto [vehicle, gun] = GetParam();
    // Written before start(), so the scene is loaded with the chosen vehicle and the muzzles read
    // below are that vehicle's own.
    store->setInt("VehicleIndex", vehicle);
    ASSERT_NO_FATAL_FAILURE(start());
    const EntityRef& muzzle = gun == 1   ? car->BulletPosition1
                              : gun == 2 ? car->BulletPosition2
                              : gun == 3 ? car->BulletPosition3
                                         : car->BulletPosition4;
    bool left = gun <= 2;
    Vec3 at = muzzle->position();
    Smart* z = spawn(left ? Side::left : Side::right, {at.x + (left ? -2.0f : 2.0f), -0.406f, at.z});
    // Without this the zombie would walk, run or leap away from the line of fire before the bullet
    // reached it.
    z->PresentState = Smart::ZombieStates::none; // it stands where it is
    // The vehicle has moved on during the frame inside spawn(), so z is taken from the muzzle
    // again while x keeps the offset of 2 from where it was measured.
    z->entity().setPosition({at.x + (left ? -2.0f : 2.0f), -0.406f, muzzle->position().z});
    gun == 1   ? car->Bulletegenerateinposition1()
    : gun == 2 ? car->Bulletegenerateinposition2()
    : gun == 3 ? car->Bulletegenerateinposition3()
               : car->Bulletegenerateinposition4();
    seconds(0.3);
    // Any drop proves the hit; how much a bullet takes depends on the stored gun, which GunDamage
    // covers.
    EXPECT_LT(z->barFill(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(VehiclesAndGuns, GunAtMuzzle,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(1, 2, 3, 4)),
                         [](const auto& info) {
                             // Gives names such as Vehicle1Gun3. Three vehicles by four guns make
                             // twelve tests.
                             return "Vehicle" + std::to_string(std::get<0>(info.param)) + "Gun" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A zombie keeping pace beside a front gun is hit by every bullet of a second's fire, whether its
// body sits round the muzzle (the bullets start inside it) or a metre further out, and whether it
// came from a verge (a solid body) or down the middle (a trigger on a kinematic body).
struct PaceCase {
    // The stored vehicle index. The gun is 1 for the left front or 3 for the right front; the test
    // treats every value other than 1 as gun 3.
    int vehicle;
    int gun;
    Side side;
    float out; // from the muzzle, away from the vehicle
};

const char* sideName(Side side) {
    return side == Side::left ? "Left" : side == Side::right ? "Right" : "Middle";
}

class KeepingPace : public ZombieTest, public ::testing::WithParamInterface<std::tuple<int, PaceCase>> {};

TEST_P(KeepingPace, AZombieKeepingPaceAtAFrontGunTakesEveryShot) {
    const int fps = std::get<0>(GetParam());
    const PaceCase& c = std::get<1>(GetParam());
    const float frame = 1.0f / static_cast<float>(fps);
    frameTime = frame;
    store->setInt("VehicleIndex", c.vehicle);
    ASSERT_NO_FATAL_FAILURE(start());
    // The zombie and the bullets must be tested against a moving muzzle; from a standstill the
    // case would be much easier.
    seconds(1); // the vehicle under way
    const EntityRef& muzzle = c.gun == 1 ? car->BulletPosition1 : car->BulletPosition3;
    float sx = c.gun == 1 ? -1.0f : 1.0f;
    // Evaluated afresh at each call, so the zombie follows the muzzle as the vehicle drives. The
    // offset is along x only, to the left for gun 1 and to the right for gun 3.
    auto beside = [&] {
        Vec3 at = muzzle->position();
        return Vec3{at.x + sx * c.out, -0.406f, at.z};
    };
    Smart* z = spawn(c.side, beside());
    z->PresentState = Smart::ZombieStates::none; // it keeps pace by the test's hand
    Image* bar = z->entity().findChild("HealthBar")->getComponent<Image>();
    int hits = 0;
    // Twenty shots a second, each given its twentieth of a second to land.
    const int perShot = std::max(1, static_cast<int>(std::lround(0.05f / frame)));
    // Each shot is followed by perShot frames: 3 at 60 fps, and 7 at 144 fps, where 7.2 is
    // rounded. The lower bound of 1 keeps a shot from being judged before any frame has run.
    for (int shot = 0; shot < 20; ++shot) {
        bar->setFillAmount(1); // no shot empties it, so every hit shows
        c.gun == 1 ? car->Bulletegenerateinposition1() : car->Bulletegenerateinposition3();
        for (int f = 0; f < perShot; ++f) {
            // Moved before the frame rather than after it, so the zombie is beside the muzzle when
            // that frame's physics looks for contacts.
            z->entity().setPosition(beside());
            frames(1);
        }
        // Counts a shot once, however much of the bar it took; the bar was refilled just before
        // it.
        hits += z->barFill() < 1;
    }
    EXPECT_EQ(hits, 20) << 1 / frame << " fps, vehicle " << c.vehicle << ", gun " << c.gun << ", " << c.out
                        << " m out, side " << static_cast<int>(c.side);
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, KeepingPace,
    ::testing::Combine(::testing::Values(30, 60, 144),
                       ::testing::Values(PaceCase{0, 1, Side::left, 0}, PaceCase{0, 1, Side::left, 0.5f},
                                         PaceCase{0, 1, Side::left, 1}, PaceCase{0, 1, Side::middle, 0},
                                         PaceCase{0, 1, Side::middle, 1}, PaceCase{0, 3, Side::right, 0},
                                         PaceCase{0, 3, Side::right, 1}, PaceCase{0, 3, Side::middle, 0.5f},
                                         PaceCase{1, 1, Side::left, 0}, PaceCase{1, 3, Side::right, 1},
                                         PaceCase{2, 1, Side::left, 1}, PaceCase{2, 3, Side::right, 0})),
    [](const ::testing::TestParamInfo<std::tuple<int, PaceCase>>& info) {
        const int fps = std::get<0>(info.param);
        const PaceCase& c = std::get<1>(info.param);
        // Test names may hold only letters, digits and underscores, so the distance is written in
        // whole centimetres: 0.5 becomes 50, as in 60Fps_Vehicle0Gun1_Left50cmOut.
        return std::to_string(fps) + "Fps_Vehicle" + std::to_string(c.vehicle) + "Gun" +
               std::to_string(c.gun) + "_" + sideName(c.side) + std::to_string(std::lround(c.out * 100)) +
               "cmOut";
    });

// A clinger's health bar is seen centred over its head, full or half drained, on either flank.
TEST_F(ZombieTest, AClingersHealthBarIsCentredOverItsHead) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (Side side : {Side::left, Side::right}) {
        Smart* z = spawn(side, {side == Side::left ? -3.5f : 3.5f, -0.406f, 20});
        latch(z);
        frames(2);
        Entity* bar = z->entity().findChild("HealthBar");
        Entity* head = z->entity().findChild("Figure/Torso/Head");
        ASSERT_TRUE(bar && head && bar->activeInHierarchy());
        Camera* cam = Camera::main(scene());
        ASSERT_NE(cam, nullptr);
        // Compares in pixels of a 1280 by 720 picture, since what matters is where the player sees
        // the bar and not where it stands in the world.
        auto onScreen = [&](Vec3 p) { return cam->worldToScreenPoint(p, 1280, 720); };
        std::vector<MeshRenderer*> meshes;
        bar->findChild("Back")->getComponentsInChildren(meshes);
        ASSERT_FALSE(meshes.empty());
        // The centre comes from the bounds of the backing's mesh, not from the bar entity's
        // position, which need not be the middle of what is drawn.
        Bounds b = meshes[0]->worldBounds();
        Vec3 barCentre = onScreen(b.center()), headAt = onScreen(head->position());
        EXPECT_NEAR(barCentre.x, headAt.x, 6) << "across the screen, side " << int(side);
        // Screen y grows downwards, so the smaller value is the higher one.
        EXPECT_LT(barCentre.y, headAt.y) << "above the head";
        EXPECT_LT(headAt.y - barCentre.y, 60) << "close over it";
        scene().destroy(&z->entity());
        frames(1);
    }
}

TEST_F(ZombieTest, AtSixtyFramesAClingerDrainsExactlyOnceAFrameAndTwoOnBothSidesTwiceAsFast) {
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* l = spawn(Side::left, {-3.5f, -0.406f, 20});
    Smart* r = spawn(Side::right, {3.5f, -0.406f, 20});
    latch(l);
    latch(r);
    EXPECT_EQ(car->leftslots, 1);
    EXPECT_EQ(car->rightslots, 1);
    float before = car->health;
    frames(100);
    // Two clingers for 100 frames at 0.0005 each take 0.1. This counts on the fixture's default
    // frame time being a sixtieth of a second.
    EXPECT_NEAR(before - car->health, 100 * 2 * 0.0005f, 1e-4);
    // The zombie hangs from the vehicle's parent, not from the vehicle entity itself, unlike the
    // kill pop-ups.
    EXPECT_EQ(l->entity().parent(), car->parent.get()) << "a clinging zombie rides with the vehicle";
}

struct GunCase {
    int gun;
    int bulletsToKill;
};

class GunDamage : public ZombieTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(GunDamage, GunsTakeAQuarterHalfOrTheWholeBarPerBullet) {
    const GunCase& c = GetParam();
    // The stored index decides the damage: 0 takes a quarter of the bar, 1 a half and 2 the whole,
    // hence 4, 2 and 1 bullets.
    store->setInt("gunindex", c.gun);
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 30});
    Collider& bullet = striker("Bullet", "Bullets");
    int shots = 0;
    // The limit of 10 keeps a gun that does no damage from looping for ever; the count below then
    // shows the mismatch.
    while (z->PresentState != Smart::ZombieStates::dead && shots < 10) {
        z->onTriggerEnter(bullet);
        ++shots;
    }
    EXPECT_EQ(shots, c.bulletsToKill);
    EXPECT_EQ(hud->inGameKillsCount, 1);
    EXPECT_EQ(hud->inGameCashCount, 5);
    z->onTriggerEnter(bullet);
    EXPECT_EQ(hud->inGameKillsCount, 1) << "a dead zombie struck again is not credited again";
}

// Every kill shows its cash over the zombie, riding with the vehicle, and the pop-up swells in,
// rises, fades and is gone 0.8 s later; a zombie struck again after its death shows nothing more.
enum class How { bullet, damagingObject, runOver, boostAtItsPoint };

struct KillCase {
    How how;
    const char* text;
};

class KillPopUp : public ZombieTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillPopUp, AKillShowsItsCashOverTheZombieForAMomentOnly) {
    const KillCase& c = GetParam();
    // Gun 2 kills with one bullet, so in the bullet case the second strike lands on a zombie
    // already dead.
    store->setInt("gunindex", 2);
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 30});
    Vec3 at = z->entity().position();
    EXPECT_TRUE(popups().empty());
    switch (c.how) {
    case How::bullet:
        z->onTriggerEnter(striker("Bullet", "Bullets"));
        z->onTriggerEnter(striker("Bullet", "Bullets"));
        break;
    case How::damagingObject:
        // A damaging object takes half the bar, so here both strikes are needed and the second is
        // the one that kills.
        z->onTriggerEnter(striker("EnemyZone", "Damagecars"));
        z->onTriggerEnter(striker("EnemyZone", "Damagecars"));
        break;
    case How::runOver:
        z->onTriggerEnter(striker("carTrigger", "Player"));
        break;
    case How::boostAtItsPoint:
        // With the boost on, reaching the hold point kills the zombie instead of letting it cling.
        hud->isN2o = true;
        z->onTriggerEnter(colliderOf(z->zombiepositionLeft));
        break;
    }
    // No frame has run since the kill, so the pop-up has to exist at once, and its first size and
    // full opacity can be checked below.
    std::vector<KillPopup*> shown = popups();
    ASSERT_EQ(shown.size(), 1u) << "one pop-up, however often the dead zombie is struck";
    KillPopup* p = shown[0];
    EXPECT_EQ(p->label->text, c.text);
    EXPECT_EQ(p->entity().parent(), &car->entity()) << "it rides with the vehicle";
    Vec3 where = p->entity().position();
    EXPECT_NEAR(where.x, at.x, 1e-3);
    EXPECT_GT(where.y, at.y + 1.5f) << "over the zombie's head";
    float size = p->entity().localScale().x;
    // It begins larger than its final size and shrinks to 1, which the check after 0.6 s confirms.
    EXPECT_GT(size, 1.2f) << "it swells in";
    EXPECT_FLOAT_EQ(p->label->alpha, 1);
    // A reference turns false when its entity is removed, which makes it possible to test for the
    // end; the plain pointer p may be used only while the reference still holds.
    EntityRef ref(&p->entity());
    Vec3 carAt = car->entity().position();
    seconds(0.6);
    ASSERT_TRUE(ref);
    EXPECT_GT(p->entity().position().y, where.y + 0.5f) << "it rises";
    // The vehicle drives on meanwhile, so the distance from it is compared, not the place in the
    // world.
    EXPECT_NEAR(p->entity().position().z - car->entity().position().z, where.z - carAt.z, 0.05f);
    EXPECT_NEAR(p->entity().localScale().x, 1, 1e-3) << "settled to its size";
    EXPECT_LT(p->label->alpha, 0.6f) << "fading";
    // Brings the total to 0.85 s, just past the pop-up's life of 0.8 s.
    seconds(0.25);
    EXPECT_FALSE(ref) << "gone 0.8 s after the kill";
}

INSTANTIATE_TEST_SUITE_P(Kills, KillPopUp,
                         ::testing::Values(KillCase{How::bullet, "+5"}, KillCase{How::damagingObject, "+15"},
                                           KillCase{How::runOver, "+5"},
                                           KillCase{How::boostAtItsPoint, "+15"}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             switch (info.param.how) {
                             case How::bullet:
                                 return std::string("Bullet");
                             case How::damagingObject:
                                 return std::string("DamagingObject");
                             case How::runOver:
                                 return std::string("RunOver");
                             case How::boostAtItsPoint:
                                 // The last case leaves the switch and takes the return after it,
                                 // so every path returns a value.
                                 break;
                             }
                             return std::string("BoostAtItsPoint");
                         });

INSTANTIATE_TEST_SUITE_P(Guns, GunDamage, ::testing::Values(GunCase{0, 4}, GunCase{1, 2}, GunCase{2, 1}),
                         [](const ::testing::TestParamInfo<GunCase>& info) {
                             return "Gun" + std::to_string(info.param.gun);
                         });

class StrayGun : public ZombieTest, public ::testing::WithParamInterface<int> {};

TEST_P(StrayGun, AStoredGunOutsideTheShowroomsRangeHitsAsGunZero) {
    store->setInt("gunindex", GetParam());
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 30});
    z->onTriggerEnter(striker("Bullet", "Bullets"));
    // Gun 0 takes a quarter, so one bullet leaves 0.75 whether the stored index is too high or
    // negative.
    EXPECT_FLOAT_EQ(z->barFill(), 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Guns, StrayGun, ::testing::Values(7, -3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // A minus sign is not allowed in a test name, so -3 becomes Minus3.
                             return info.param < 0 ? "Minus" + std::to_string(-info.param)
                                                   : std::to_string(info.param);
                         });

TEST_F(ZombieTest, ShootingAClingerOffDetachesItClearsTheSlotsAndLeavesTheHealth) {
    store->setInt("gunindex", 2);
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 20});
    latch(z);
    // Read after latch(), whose frame already drains a little. No frame runs between here and the
    // comparison, so the two values can be required to be exactly equal.
    float health = car->health;
    z->onTriggerEnter(striker("Bullet", "Bullets"));
    EXPECT_EQ(z->entity().parent(), nullptr);
    EXPECT_EQ(car->leftslots, 0);
    EXPECT_EQ(car->rightslots, 0);
    EXPECT_EQ(car->health, health);
    EntityRef ref(&z->entity());
    seconds(2.6);
    EXPECT_FALSE(ref) << "a dead zombie goes 2.5 s after its death";
}

TEST_F(ZombieTest, ADamagingObjectKillsOnTheSecondStrikeForFifteen) {
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 30});
    Collider& car2 = striker("EnemyZone", "Damagecars");
    float health = car->health;
    z->onTriggerEnter(car2);
    EXPECT_FLOAT_EQ(z->barFill(), 0.5f);
    EXPECT_NE(z->PresentState, Smart::ZombieStates::dead);
    z->onTriggerEnter(car2);
    EXPECT_EQ(z->PresentState, Smart::ZombieStates::dead);
    EXPECT_EQ(hud->inGameKillsCount, 1);
    EXPECT_EQ(hud->inGameCashCount, 15);
    // Two strikes cost the vehicle a single 0.0005 between them, and no frame runs in between that
    // could add a drain.
    EXPECT_NEAR(car->health, health - 0.0005f, 1e-6);
}

TEST_F(ZombieTest, DuringABoostAZombieReachingItsPointDiesAndOnlyTheLeftSidePays) {
    ASSERT_NO_FATAL_FAILURE(start());
    hud->isN2o = true;
    Smart* l = spawn(Side::left, {-3.5f, -0.406f, 20});
    Smart* r = spawn(Side::right, {3.5f, -0.406f, 20});
    l->onTriggerEnter(colliderOf(l->zombiepositionLeft));
    r->onTriggerEnter(colliderOf(r->zombiepositionRight));
    EXPECT_EQ(l->PresentState, Smart::ZombieStates::dead);
    EXPECT_EQ(r->PresentState, Smart::ZombieStates::dead);
    // Two zombies die but one kill and 15 in cash are credited, both from the left one.
    EXPECT_EQ(hud->inGameKillsCount, 1);
    EXPECT_EQ(hud->inGameCashCount, 15);
    hud->isN2o = false;
}

TEST_F(ZombieTest, RunOverByTheFrontTriggerLeavesACorpseAndPaysFive) {
    ASSERT_NO_FATAL_FAILURE(start());
    Smart* z = spawn(Side::left, {-3.5f, -0.406f, 30});
    EntityRef ref(&z->entity());
    Collider& front = striker("carTrigger", "");
    z->onTriggerEnter(front);
    // Removal waits for the frame, so the zombie can be struck twice in the same one; the second
    // entry must neither pay again nor leave a second corpse.
    z->onTriggerEnter(front);
    frames(1);
    EXPECT_FALSE(ref) << "removed at once";
    EXPECT_EQ(hud->inGameKillsCount, 1);
    EXPECT_EQ(hud->inGameCashCount, 5);
    Entity* corpse = scene().find("ZombieCorpse");
    ASSERT_NE(corpse, nullptr);
    // The shake starts at 0.6, and the tolerance allows for what it loses in the one frame since.
    EXPECT_NEAR(CameraShake::Static->shake, 0.6f, 0.05f);
    // Its bodies have tumbled for a frame since it was turned.
    float steps = corpse->eulerAngles().y / 60.0f;
    // An angle of 121 degrees gives 2.017, close enough to 2 to pass; the tolerance of 0.05 steps
    // is 3 degrees of tumbling.
    EXPECT_NEAR(steps, std::round(steps), 0.05) << "turned by a multiple of 60 degrees";
    EntityRef corpseRef(corpse);
    seconds(1.2);
    EXPECT_FALSE(corpseRef);
}

TEST_F(ZombieTest, APlainZombieIgnoresBulletsDiesUnderTheWheelsAndStopsWhenTapped) {
    ASSERT_NO_FATAL_FAILURE(start());
    gc->presentstate = Side::middle;
    Entity* e = scene().instantiate(*scene().findTemplate("RoadZombie"), {1, -0.406f, 30}, Quat::identity());
    frames(1);
    auto* z = e->getComponent<NormalZombieController>();
    EXPECT_NEAR(e->forward().z, -1, 1e-4) << "it faces the oncoming vehicle";
    float zBefore = e->position().z;
    z->onTriggerEnter(striker("Bullet", "Bullets"));
    frames(30);
    EXPECT_LT(e->position().z, zBefore) << "bullets do not stop it";
    // Capturing has to begin before the tap, or its message would be missed.
    LogCapture log;
    z->onMouseDown();
    EXPECT_TRUE(log.contains("dumb zombie is destroyed"));
    frames(2);
    EXPECT_EQ(z->PresentState, NormalZombieController::ZombieStates::none);
    EXPECT_EQ(hud->inGameKillsCount, 0);
    EXPECT_TRUE(popups().empty()) << "a tap pays nothing, so nothing shows";
    EntityRef ref(e);
    // The tapped zombie has stopped but is not dead, so the front trigger still kills it and pays
    // as for any other.
    z->onTriggerEnter(striker("carTrigger", ""));
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(hud->inGameKillsCount, 1);
    EXPECT_EQ(hud->inGameCashCount, 5);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->label->text, "+5");
}

// A tap or click on a plain zombie reaches it through the camera: the pointer's ray meets its
// collider (a trigger on the road) and its tap operation runs; a tap on a HUD button does not.
TEST_F(ZombieTest, TappingAPlainZombieOnTheScreenStopsIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    gc->presentstate = Side::middle;
    // This local hides the fixture's car pointer: here car is a position, and the zombie is placed
    // 14 ahead of it.
    Vec3 car = playerCarControl::Static->entity().position();
    Entity* z = scene().instantiate(*scene().findTemplate("RoadZombie"), {car.x, -0.406f, car.z + 14},
                                    Quat::identity());
    frames(1);
    auto* plain = z->getComponent<NormalZombieController>();
    ASSERT_EQ(plain->PresentState, NormalZombieController::ZombieStates::walk);
    // The panel is switched off so that it cannot take the tap before the road does.
    scene().find("/Canvas/TutorialInfo")->setActive(false);
    scene().find("/Canvas/HudMenu")->setActive(true); // the run's HUD, with the road between its buttons
    Camera* cam = Camera::main(scene());
    ASSERT_NE(cam, nullptr);
    auto tapAt = [&](Vec3 world) {
        Vec3 at = cam->worldToScreenPoint(world, 1280, 720);
        // Press and release go into separate frames, each fed inside the frame's callback. The
        // screen point is worked out once, before the press, so both fall on the same pixel
        // although the view moves on.
        frames(1, [&] { Input::Feed::pointerDown(0, at.x, at.y); });
        frames(1, [&] { Input::Feed::pointerUp(0, at.x, at.y); });
    };
    LogCapture log;
    // A tap that misses comes first, to show that the later one works by hitting the zombie and
    // not merely by happening.
    tapAt(z->position() + Vec3{0, 20, 0}); // the sky above it
    EXPECT_EQ(plain->PresentState, NormalZombieController::ZombieStates::walk);
    // One metre above its feet is in the middle of the body, where the ray meets the collider.
    tapAt(z->position() + Vec3{0, 1.0f, 0});
    EXPECT_TRUE(log.contains("dumb zombie is destroyed"));
    EXPECT_EQ(plain->PresentState, NormalZombieController::ZombieStates::none) << "it stopped where it was";
    EXPECT_EQ(hud->inGameKillsCount, 0) << "a tap credits nothing";
}

TEST_F(ZombieTest, AZombieTemplateWithoutItsPartsIsASceneDataMistake) {
    SmartZombieController bare;
    // A scene of its own, apart from the loaded game, so the template lacks everything the real
    // scene data would supply. validate() is called directly and no frame is run.
    Scene s;
    Entity* e = s.createTemplate("Bare");
    auto* z = static_cast<SmartZombieController*>(e->addComponent(std::make_unique<SmartZombieController>()));
    std::vector<std::string> problems;
    z->validate(problems);
    EXPECT_GE(problems.size(), 4u);
}

// A kill pop-up that is no pop-up, or one with nothing to write on, is a scene-data mistake.
TEST_F(ZombieTest, AKillPopupWithoutItsPartsIsASceneDataMistake) {
    Scene s;
    Entity* plain = s.createTemplate("Plain");
    Entity* host = s.createEntity("Hud");
    auto* hudPart =
        static_cast<Zub_IngameUiControl*>(host->addComponent(std::make_unique<Zub_IngameUiControl>()));
    // The HUD is given a template that has no KillPopup component yet, which is the single problem
    // the first pass must report.
    hudPart->killPopup = plain;
    std::vector<std::string> problems;
    hudPart->validate(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("KillPopup"), std::string::npos);
    // Adding the component settles the HUD's complaint, so the one problem left in the second pass
    // comes from the pop-up itself, which has no label.
    auto* popup = static_cast<KillPopup*>(plain->addComponent(std::make_unique<KillPopup>()));
    problems.clear();
    hudPart->validate(problems);
    popup->validate(problems);
    ASSERT_EQ(problems.size(), 1u) << "now only the text it lacks";
    EXPECT_NE(problems[0].find("label"), std::string::npos);
}

} // namespace
