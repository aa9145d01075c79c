// The endless road, the roadside creators, the chase camera and its shake, and the bullets.
#include <gtest/gtest.h>

#include <set>

#include "gameplay/BulletController.h"
#include "gameplay/CameraShake.h"
#include "gameplay/ObjectCreatorOnScene.h"
#include "gameplay/PlayerCamera.h"
#include "gameplay/Waygenerator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "zombies/NormalZombieController.h"
#include "zombies/SmartZombieController.h"

#include "core/probe.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// A small world built in code, run by the real loop.
class WorldTest : public GameFixture {
  protected:
    // The creators below place their objects relative to an entity tagged Player, so a test that
    // skips this call runs them without an owner.
    Entity* owner(Vec3 at, const std::string& tag = "Player") {
        Entity* e = scene().createEntity("Owner");
        e->tag = tag;
        e->setPosition(at);
        return e;
    }
    // Each match adds a bool as 0 or 1. Tests keep a template of the same name and expect to count
    // only its clones, so templates must stay out of this walk.
    size_t count(const std::string& name) {
        size_t n = 0;
        scene().forEachEntity([&](Entity& e) { n += e.name == name; });
        return n;
    }
};

// One entry moves the segment by twice Distance, so 50 gives 100 units. The quarter turn tells the
// segment's own axis from the world's: the step must show up in x while z stays 0.
TEST_F(WorldTest, ARoadSegmentLeapfrogsAlongItsOwnAxisWhenTheVehicleEntersItsTrigger) {
    Entity* segment = scene().createEntity("Segment");
    segment->setRotation(Quat::euler(0, 90, 0)); // its own z runs along world +x
    Entity* gate = scene().createEntity("Gate");
    gate->addComponent<BoxCollider>()->setTrigger(true);
    auto* way = gate->addComponent<Waygenerator>();
    way->Distance = 50;
    way->Way = segment;
    struct Case {
        const char* tag;
        bool moves;
    };
    // The expectation builds up over the cases, because the segment is never put back: 100, then
    // 200, and still 200 after the two tags that do not match. The match is case-sensitive, so
    // "player" moves nothing.
    float expectedX = 0;
    for (Case c :
         {Case{"Player", true}, Case{"TheSecondPlayer", true}, Case{"player", false}, Case{"", false}}) {
        Entity* visitor = scene().createEntity("Visitor");
        visitor->tag = c.tag;
        // The visitor first waits 20 units above the gate, so that moving it down is a real entry
        // into the trigger and not an overlap from the moment it was created.
        visitor->setPosition({0, 20, 0});
        visitor->addComponent<Rigidbody>()->setKinematic(true);
        visitor->addComponent<SphereCollider>();
        frames(2);
        visitor->setPosition({0, 0, 0});
        frames(3);
        if (c.moves) expectedX += 100;
        EXPECT_NEAR(segment->position().x, expectedX, 1e-3) << c.tag;
        EXPECT_NEAR(segment->position().z, 0, 1e-3);
        // The gate has to be empty again before the next case, or two visitors would overlap it at
        // once.
        scene().destroy(visitor);
        frames(1);
    }
}

TEST_F(WorldTest, CreatorPlacesTemplatesAtTheOwnerPlusOffsetWithoutSpread) {
    Entity* tree = scene().createTemplate("Tree");
    tree->setLocalRotation(Quat::euler(0, 30, 0));
    owner({1, 0, 10});
    Entity* host = scene().createEntity("Creator");
    auto* c = host->addComponent<ObjectCreatorOnScene>();
    c->TemplatesToCreate = {tree};
    c->OffsetPosition = {-6, 0, 40};
    c->TimeDifferenceBetweenEachCreation = 0.5f;
    frames(1);
    c->StartCreatingObjects();
    frames(1);
    EXPECT_EQ(count("Tree"), 1u) << "with no delay the first comes at once";
    Entity* first = scene().find("Tree");
    // The owner at {1, 0, 10} plus the offset {-6, 0, 40} gives {-5, 0, 50}.
    EXPECT_EQ(first->position(), (Vec3{-5, 0, 50}));
    EXPECT_NEAR(first->eulerAngles().y, 30, 1e-3) << "clones keep the template's rotation";
    // At one creation per half second, this second adds two trees to the first one.
    seconds(1.0);
    EXPECT_EQ(count("Tree"), 3u);
    // Two more seconds would have added about four trees had the creation gone on.
    host->setActive(false);
    seconds(2.0);
    EXPECT_EQ(count("Tree"), 3u) << "disabling stops the creation";
}

// An axis reaches from 0 to its last value times its multiplier, here 10 * 2 = 20 for x. Y has a
// last value of 5 too, but its switch is off, so it must stay exactly 0.
TEST_F(WorldTest, SpreadScalesWithTheMultiplierOnlyOnSwitchedAxes) {
    Entity* t = scene().createTemplate("Rock");
    owner({0, 0, 0});
    auto* c = scene().createEntity("Creator")->addComponent<ObjectCreatorOnScene>();
    c->TemplatesToCreate = {t};
    c->RandomizeOffsetAxis = {true, false, false};
    c->RandomizeLastValueForX = 10;
    c->X_multipler = 2;
    c->RandomizeLastValueForY = 5;
    // Both start outside the possible range on the wrong side, so the first draw replaces them.
    float lo = 100, hi = -100;
    for (int i = 0; i < 2000; ++i) {
        Vec3 v = c->GetRandomizeValues();
        EXPECT_EQ(v.y, 0);
        EXPECT_EQ(v.z, 0);
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    EXPECT_GE(lo, 0);
    EXPECT_LE(hi, 20);
    // The upper bound alone would also pass if the multiplier were ignored. A draw above 19 proves
    // that the range really stretches to about 20.
    EXPECT_GT(hi, 19);
}

// The choice leaves out the last entry of a list of three, and 300 draws make a chance miss of C
// implausible. A list of one still yields its only template, as the placement test relies on.
TEST_F(WorldTest, OfThreeTemplatesTheLastIsNeverCreated) {
    std::vector<EntityRef> ts = {scene().createTemplate("A"), scene().createTemplate("B"),
                                 scene().createTemplate("C")};
    owner({0, 0, 0});
    auto* c = scene().createEntity("Creator")->addComponent<ObjectCreatorOnScene>();
    c->TemplatesToCreate = ts;
    frames(1);
    for (int i = 0; i < 300; ++i)
        c->CreateObject();
    EXPECT_GT(count("A"), 0u);
    EXPECT_GT(count("B"), 0u);
    EXPECT_EQ(count("C"), 0u);
}

TEST_F(WorldTest, ACreatorWithoutItsOwnerSaysSoOnceAndCreatesNothing) {
    Entity* t = scene().createTemplate("Lamp");
    auto* c = scene().createEntity("Creator")->addComponent<ObjectCreatorOnScene>();
    c->TemplatesToCreate = {t};
    c->ObjectName = "Lamps";
    // The capture opens before the creator's first frame, so it holds the complaint whether that
    // comes at start-up or on the later call.
    LogCapture log;
    frames(1);
    c->StartCreatingObjects();
    seconds(3);
    // The whole list is compared, so a repeated complaint fails too. ObjectName follows the fixed
    // text directly, without a space.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"UNABLE TO FIND PLAYER FOR OBJECT CREATORLamps"}));
    EXPECT_EQ(count("Lamp"), 0u);
}

// Two entities keep the two motions apart: PlayerCamera moves the rig in the world, while
// CameraShake moves only the child's local position. Neither therefore overwrites the other.
class CameraTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        rig = scene().createEntity("Rig");
        rig->setRotation(Quat::euler(12, 0, 0));
        cam = rig->addComponent<PlayerCamera>();
        cam->offset = {0.5f, 3, -6};
        shaken = scene().createEntity("Shaken", rig);
        // The rest position is not the origin, so a shake that ended by zeroing the position would
        // be noticed.
        shaken->setLocalPosition({0, 0.2f, 0});
        shake = shaken->addComponent<CameraShake>();
        target = scene().createEntity("Target");
        target->setPosition({1, 5, 20});
        // The target is static and shared by all cameras, so each test has to point it at its own
        // entity.
        PlayerCamera::targetTrans = target;
    }
    Entity* rig = nullptr;
    Entity* shaken = nullptr;
    Entity* target = nullptr;
    PlayerCamera* cam = nullptr;
    CameraShake* shake = nullptr;
};

// Only x and z come from the target: 1 + 0.5 = 1.5 and 20 - 6 = 14. The height is the offset's own
// 3, although the target stands at 5 and later at 9.
TEST_F(CameraTest, FollowsTheTargetSidewaysAndAlongButNotUpAndDown) {
    frames(1);
    EXPECT_EQ(PlayerCamera::currentCamState, PlayerCamera::CameraStates::gameplay) << "intro lasts one frame";
    // This position is taken at the end of the intro frame, before the camera has followed
    // anything, so the next frame must change it.
    Vec3 before = rig->position();
    frames(1);
    EXPECT_EQ(rig->position(), (Vec3{1.5f, 3, 14}));
    EXPECT_NE(before, rig->position());
    target->setPosition({-2, 9, 30});
    frames(1);
    EXPECT_EQ(rig->position(), (Vec3{-1.5f, 3, 24}));
    EXPECT_NEAR(rig->eulerAngles().x, 12, 1e-3) << "the authored rotation stays";
    PlayerCamera::targetTrans.reset();
    frames(1);
    EXPECT_EQ(rig->position(), (Vec3{-1.5f, 3, 24})) << "without a target it stays";
}

TEST_F(CameraTest, AfterTheEndItLevelsAndGlidesOnSlowingByHalfAPercentAFrame) {
    // The first frame uses up the intro and the second brings the rig to its following position,
    // so the glide starts from a settled place.
    frames(2);
    PlayerCamera::currentCamState = PlayerCamera::CameraStates::gameEnd;
    float z = rig->position().z;
    frames(1);
    EXPECT_EQ(rig->rotation(), Quat::identity());
    // The glide begins at 4 units a second, about 0.0667 a frame. The next frame runs at 4 * 0.995
    // = 3.98 units a second.
    EXPECT_NEAR(rig->position().z - z, 4.0f / 60, 1e-5);
    z = rig->position().z;
    frames(1);
    EXPECT_NEAR(rig->position().z - z, 4.0f * 0.995f / 60, 1e-5);
}

// A shake of 1 lasts about a second, so 59 frames at 60 a second stay just inside it and the three
// after the loop carry it past the end.
TEST_F(CameraTest, AShakeJoltsWithinItsRadiusThenRestsExactlyWhereItWas) {
    frames(1);
    shake->shake = 1;
    float worst = 0;
    for (int i = 0; i < 59; ++i) {
        frames(1);
        worst = std::max(worst, distance(shaken->localPosition(), {0, 0.2f, 0}));
        EXPECT_LE(distance(shaken->localPosition(), {0, 0.2f, 0}), 0.7f + 1e-5);
    }
    // Without this a shake that never moved the child would satisfy the radius check in the loop.
    EXPECT_GT(worst, 0.1f);
    frames(3);
    EXPECT_EQ(shake->shake, 0);
    // The comparison is exact because the rest position is put back as it was, leaving no
    // remainder from the jolts.
    EXPECT_EQ(shaken->localPosition(), (Vec3{0, 0.2f, 0}));
}

TEST_F(CameraTest, AHundredthOfASecondShakesForAboutOneFrame) {
    frames(1);
    shake->shake = 0.01f;
    frames(1);
    // One frame of 1/60 s, about 0.0167, is longer than 0.01, so the value may drop below zero
    // here. The position is checked a frame later, once the child has been put back.
    EXPECT_LE(shake->shake, 0);
    frames(1);
    EXPECT_EQ(shaken->localPosition(), (Vec3{0, 0.2f, 0}));
}

// The world of the driving scene stands on the road (y -0.45) and clear of the guard rails (x
// +-6.4): the roadside scenery streamed in and the enemy cars, with the vehicle held at either lane
// limit the whole time.
class LaneLimit : public GameFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LaneLimit, ScenerySitsOnTheGroundClearOfTheRailsAndCarsOnTheRoadAtEitherLaneLimit) {
    const float ground = -0.45f, rail = 6.4f;
    const float side = GetParam();
    {
        ASSERT_TRUE(load());
        seconds(1);
        // Clones carry their template's name, so these names tell roadside scenery from everything
        // else in the scene.
        std::set<std::string> templates;
        scene().forEachEntity([&](Entity& e) {
            if (auto* c = e.getComponent<ObjectCreatorOnScene>())
                for (const auto& t : c->TemplatesToCreate)
                    if (t) templates.insert(t->name);
        });
        // With no names gathered, no scenery would be checked at all.
        ASSERT_FALSE(templates.empty());
        int checked = 0, cars = 0, zombies = 0;
        auto walking = [](Entity& e) {
            auto* smart = e.getComponent<SmartZombieController>();
            auto* plain = e.getComponent<NormalZombieController>();
            // A running zombie's stride lifts both feet at once; walking, one is always down.
            return (smart && smart->PresentState == SmartZombieController::ZombieStates::walk) ||
                   (plain && plain->PresentState == NormalZombieController::ZombieStates::walk);
        };
        // The box is grown from nothing over every mesh under the root, so a part that hangs out
        // sideways or below counts as well.
        auto world = [&](Entity& root) {
            Bounds b = Bounds::empty();
            std::vector<MeshRenderer*> meshes;
            root.getComponentsInChildren(meshes);
            for (MeshRenderer* m : meshes)
                b.encapsulate(m->worldBounds());
            return b;
        };
        // Held at the limit by a full tilt, for long enough that every creator has made several.
        for (int i = 0; i < 40 * 60; ++i) {
            frames(1, [&] { Input::Feed::acceleration({side, 0, 0}); });
            // One frame in 60 is examined, which makes 40 looks over the 40 seconds. An object
            // that stays around is checked and counted at several of them.
            if (i % 60) continue;
            scene().forEachEntity([&](Entity& e) {
                // Children are skipped because the box of their root already includes them.
                if (e.isTemplate() || e.parent()) return;
                if (templates.count(e.name)) {
                    Bounds b = world(e);
                    EXPECT_NEAR(b.min.y, ground, 0.25f) << e.name << " at x " << e.position().x;
                    // The whole box must lie beyond one rail with 0.05 to spare: its near edge
                    // past 6.45 on the right, or past -6.45 on the left.
                    EXPECT_TRUE(b.min.x > rail + 0.05f || b.max.x < -rail - 0.05f)
                        << e.name << " from x " << b.min.x << " to " << b.max.x << ", vehicle at side "
                        << side;
                    ++checked;
                } else if (e.tag == "EnemyCars") {
                    EXPECT_NEAR(world(e).min.y, ground, 0.03f) << e.name << ": its tyres on the road";
                    ++cars;
                } else if (walking(e)) {
                    EXPECT_NEAR(world(e).min.y, ground, 0.07f) << e.name << ": its feet on the road";
                    ++zombies;
                }
            });
        }
        // These floors keep the test from passing on an empty road.
        EXPECT_GT(checked, 100);
        EXPECT_GT(cars, 0);
        EXPECT_GT(zombies, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, LaneLimit, ::testing::Values(-1.0f, 1.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // A test name may hold only letters, digits and underscores, so -1
                             // cannot be used as it is.
                             return info.param < 0 ? std::string("Left") : std::string("Right");
                         });

// The bullets keep their default speed, and the expected 5 units after a second rest on it. Travel
// follows the bullet's own sideways axis: a yaw of 90 turns its right into world -z. A side
// outside the enum leaves it standing.
TEST_F(WorldTest, BulletsFlyToTheirOwnSideAtTenTimesTheirSpeed) {
    struct Case {
        BulletController::BulletMove side;
        float yaw;
        Vec3 after1s;
    };
    for (Case c : {Case{BulletController::BulletMove::left, 0, {-5, 0, 0}},
                   Case{BulletController::BulletMove::right, 0, {5, 0, 0}},
                   Case{BulletController::BulletMove::right, 90, {0, 0, -5}},
                   Case{static_cast<BulletController::BulletMove>(7), 0, {0, 0, 0}}}) {
        Entity* b = scene().createEntity("Bullet");
        b->setRotation(Quat::euler(0, c.yaw, 0));
        b->addComponent<BulletController>()->PresentMoveSide = c.side;
        seconds(1);
        EXPECT_NEAR(b->position().x, c.after1s.x, 1e-3);
        EXPECT_NEAR(b->position().z, c.after1s.z, 1e-3);
        scene().destroy(b);
        frames(1);
    }
}

} // namespace
