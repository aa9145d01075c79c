/*
 * Checks wheel colliders in a small simulated world: a body on four sprung wheels is dropped on
 * flat ground and must settle, drive, steer, hold still while kinematic and come through wheels
 * being switched off or destroyed. The fixture owns the physics world and the scene, and makes the
 * world current before it creates a collider. A test builds the car if it needs one, advances time
 * in fixed steps, then reads positions, ground hits and wheel poses. Torque and steering stay on
 * the wheels between steps until they are set again.
 */
#include "platform/core/engine.h"
#include "platform/physics/wheel_collider.h"

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace rr {
namespace {

constexpr float kDt = 0.02f;

// A flat ground and a four-wheeled body on it, stepped the way the main loop steps them.
class WheelTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    // Declared before the scene and so destroyed after it: the scene's bodies and colliders go
    // while this object still exists.
    PhysicsWorld world;
    Scene scene;
    // The car, its body and the wheels stay null until makeCar runs, so drive needs that call
    // first.
    Entity* car = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    WheelTest() {
        PhysicsWorld::setCurrent(&world);
        Entity* ground = scene.createEntity("ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0; the expected heights
        // in the tests count from there.
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};
    }
    ~WheelTest() override { PhysicsWorld::setCurrent(nullptr); }

    void makeCar(Quat rotation = Quat::identity()) {
        car = scene.createEntity("car");
        // Only a short drop: the fixing points sit 0.1 lower, at 0.7, and 0.7 - 0.25 of hang -
        // 0.35 of radius leaves 0.1 under each wheel.
        car->setPosition({0, 0.8f, 0});
        car->setRotation(rotation);
        car->addComponent<BoxCollider>()->size = {1.6f, 0.5f, 3.0f};
        body = car->addComponent<Rigidbody>();
        body->mass = 100;
        // Front left, front right, rear left, rear right, with +z as forward. The order matters:
        // drive steers 0 and 1, and the rolling test reads 2 because it is never steered.
        const Vec3 at[4] = {
            {-0.8f, -0.1f, 1.1f}, {0.8f, -0.1f, 1.1f}, {-0.8f, -0.1f, -1.1f}, {0.8f, -0.1f, -1.1f}};
        for (int i = 0; i < 4; ++i) {
            Entity* w = scene.createEntity("wheel" + std::to_string(i), car);
            w->setLocalPosition(at[i]);
            wheels[i] = w->addComponent<WheelCollider>();
        }
    }

    // Each frame holds exactly one fixed step, so 50 steps are one simulated second. Starts come
    // first so that a component added since the last step is started before its fixed update, and
    // removals wait until the step is over.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            Time::Control::beginFrame(kDt);
            Time::Control::beginFixedStep();
            scene.runStarts();
            scene.runFixedUpdates();
            world.step(kDt);
            world.deliverEvents();
            Time::Control::endFixedStep();
            scene.processRemovals();
        }
    }

    void drive(float torque, float steer) {
        for (auto* w : wheels)
            w->motorTorque = torque;
        wheels[0]->steerAngle = wheels[1]->steerAngle = steer;
    }
};

TEST_F(WheelTest, TheSpringsCarryTheBodyAboveTheGroundAtRest) {
    makeCar();
    step(100);
    float settled = car->position().y;
    step(50);
    // Rest: the wheels' centres 0.25 below their fixing points, less the spring's sag under the
    // weight (30 per kilogram on each of four wheels against 9.81: about 0.08).
    float expected = 0.35f + 0.25f - 0.0818f + 0.1f;
    // The sum is 0.6182; its last 0.1 is the distance from the fixing points up to the body's
    // centre.
    EXPECT_NEAR(car->position().y, expected, 0.02f);
    EXPECT_NEAR(car->position().y, settled, 0.005f) << "it has come to rest";
    EXPECT_NEAR(car->position().x, 0, 0.01f);
    EXPECT_NEAR(car->position().z, 0, 0.01f);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        Vec3 p, n;
        ASSERT_TRUE(w->getGroundHit(p, n));
        EXPECT_NEAR(p.y, 0, 0.02f);
        EXPECT_NEAR(n.y, 1, 1e-3f);
        Vec3 centre;
        Quat q;
        w->getWorldPose(centre, q);
        EXPECT_NEAR(centre.y, p.y + 0.35f, 0.01f)
            << "a grounded wheel's centre is one radius above the ground";
    }
}

struct DriveCase {
    const char* name;
    float yaw;   // degrees the body faces from +z
    float steer; // degrees
};

class WheelDriveTest : public WheelTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(WheelDriveTest, TorqueDrivesAlongTheBodysForwardAndSteeringTurnsIt) {
    const DriveCase& c = GetParam();
    makeCar(Quat::euler(0, c.yaw, 0));
    step(50);
    Vec3 start = car->position();
    Vec3 forward = car->forward();
    drive(60, c.steer);
    step(100);
    Vec3 moved = car->position() - start;
    EXPECT_GT(dot(moved, forward), 3.0f) << "it drove forward";
    Vec3 sideways = Quat::euler(0, c.yaw, 0) * Vec3{1, 0, 0};
    if (c.steer == 0) {
        EXPECT_NEAR(dot(moved, sideways), 0, 0.05f) << "straight wheels drive straight";
    } else {
        // Multiplying by the steering lets one check serve both directions: at -20 the body must
        // have gone more than 0.025 towards its own left for the product to pass 0.5.
        EXPECT_GT(dot(moved, sideways) * c.steer, 0.5f) << "it turned the way its wheels point";
    }
    Vec3 p;
    Quat q;
    wheels[0]->getWorldPose(p, q);
    // The axle, which the rolling leaves alone.
    Vec3 wheelAxle = q * Vec3{1, 0, 0};
    Vec3 bodyAxle = car->rotation() * Vec3{1, 0, 0};
    // The signed angle between the axles about the vertical, in degrees: the cross product's y
    // stands for the sine and the dot product for the cosine, so -20 is told apart from 20.
    float angle = std::atan2(cross(bodyAxle, wheelAxle).y, dot(bodyAxle, wheelAxle)) * 57.2958f;
    EXPECT_NEAR(angle, c.steer, 0.5f) << "a front wheel's pose shows its steering";
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelDriveTest,
                         ::testing::Values(DriveCase{"straight", 0, 0}, DriveCase{"right", 0, 20},
                                           DriveCase{"left_turned_body", 90, -20},
                                           DriveCase{"straight_turned_body", -135, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, ARollingWheelTurnsAboutItsAxleTheWayItRolls) {
    makeCar();
    step(50);
    drive(60, 0);
    step(5);
    Vec3 p;
    Quat before, after;
    wheels[2]->getWorldPose(p, before);
    step(5);
    wheels[2]->getWorldPose(p, after);
    // Rolling forward the top of the wheel moves forward: its up axis tips towards +z.
    EXPECT_GT((after * Vec3{0, 1, 0}).z, (before * Vec3{0, 1, 0}).z - 1e-4f);
    // The turn between the two readings, expressed in the wheel's own frame, so the body's heading
    // does not enter into it.
    Quat turn = before.conjugate() * after;
    EXPECT_GT(turn.x, 0) << "about +x, forwards";
}

TEST_F(WheelTest, AKinematicBodyStaysWhereItIsWithItsWheelsOnIt) {
    makeCar();
    step(50);
    drive(200, 30);
    step(10);
    body->setKinematic(true);
    // One step passes before the reference pose is taken. The torque of 200 and the steering of 30
    // are still set during the 50 steps that follow, and must not move anything.
    step(1);
    Vec3 at = car->position();
    Vec3 wheelAt;
    Quat q;
    wheels[0]->getWorldPose(wheelAt, q);
    step(50);
    EXPECT_EQ(car->position(), at);
    Vec3 wheelNow;
    wheels[0]->getWorldPose(wheelNow, q);
    EXPECT_NEAR((wheelNow - wheelAt).length(), 0, 1e-4f);
    EXPECT_TRUE(std::isfinite(wheelNow.x) && std::isfinite(wheelNow.y) && std::isfinite(wheelNow.z));
}

TEST_F(WheelTest, WheelsComeAndGoWithoutUpsettingTheBody) {
    makeCar();
    step(30);
    wheels[3]->entity().setActive(false);
    step(30);
    wheels[3]->entity().setActive(true);
    body->setEnabled(false);
    step(5);
    body->setEnabled(true);
    step(100);
    EXPECT_NEAR(car->position().y, 0.35f + 0.25f - 0.0818f + 0.1f, 0.03f);
    scene.destroy(&wheels[0]->entity());
    // Removals are processed at the end of a step, so the second step is the one that runs without
    // the destroyed wheel.
    step(2);
    EXPECT_TRUE(std::isfinite(car->position().y));
}

TEST_F(WheelTest, AWheelOutsideAnyBodyHangsAtRestBelowItsEntity) {
    Entity* e = scene.createEntity("loose");
    e->setPosition({2, 3, 4});
    auto* w = e->addComponent<WheelCollider>();
    w->suspensionDistance = 0.5f;
    w->steerAngle = 10;
    step(3);
    Vec3 p;
    Quat q;
    w->getWorldPose(p, q);
    // The full suspension distance below the entity, 3 - 0.5; the ground at 0 is out of reach.
    EXPECT_NEAR(p.y, 2.5f, 1e-5f);
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->skid(), 0);
}

} // namespace
} // namespace rr
