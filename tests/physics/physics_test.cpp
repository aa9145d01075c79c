/*
 * Runs physics scenes in fixed steps of 0.02 s and compares positions, velocities, messages and
 * ray hits with values worked out by hand. A shared fixture holds the engine, the world and the
 * scene, and the parameterised fixtures build on it. In each step, component code such as movers
 * and hooks changes bodies first, then the world advances, then its events are delivered to
 * probes, and last the destroyed entities are removed. Tests therefore read a probe after
 * stepping, while ray casts can be asked at once, even before the first step.
 */
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace rr {
namespace {

// Shared by the clock, the world and the expected values: at 5 m/s a body covers 0.1 m per step,
// which is where the step counts in the tests come from.
constexpr float kDt = 0.02f;

// Records every physics message its entity receives.
class PhysicsProbe : public ComponentOf<PhysicsProbe> {
    RR_COMPONENT(PhysicsProbe)
  public:
    // Whole Collision objects are copied, since the handler gets only a reference. The collider
    // and entity pointers inside them are not owned, so follow them only while those objects still
    // exist.
    std::vector<Collision> enters, exits;
    std::vector<Collider*> triggers;
    // Several probes may share one log to show the order across entities. Contact and trigger
    // entries write the same text, the bare name, and only exits get a prefix. The vector belongs
    // to the test and must exist for as long as steps are run.
    std::vector<std::string>* log = nullptr;
    bool destroyOnHit = false;

    void onCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        if (log) log->push_back(entity().name);
        // Asks for the removal in the middle of event delivery; the step calls processRemovals
        // only after deliverEvents has returned.
        if (destroyOnHit) scene().destroy(&entity());
    }
    void onCollisionExit(const Collision& c) override {
        exits.push_back(c);
        if (log) log->push_back("exit " + entity().name);
    }
    void onTriggerEnter(Collider& other) override {
        triggers.push_back(&other);
        if (log) log->push_back(entity().name);
    }
};
void PhysicsProbe::describe(Describe<PhysicsProbe>&) {}

// Drives its entity the way game code does: a dynamic body by its velocity every fixed step,
// anything else by moving the entity.
class PhysicsMover : public ComponentOf<PhysicsMover> {
    RR_COMPONENT(PhysicsMover)
  public:
    Vec3 velocity;
    // A dynamic body only gets a velocity here and the world does the moving, so an obstacle can
    // hold it back. Everything else is set straight to its next place, 0.06 m further at 3 m/s,
    // whatever stands there.
    void fixedUpdate() override {
        Rigidbody* rb = entity().getComponent<Rigidbody>();
        // The velocity is written anew in every step, which undoes what a contact took away: a car
        // stopped by a wall keeps pressing on it until the test changes the mover.
        if (rb && !rb->isKinematic())
            rb->setVelocity(velocity);
        else
            entity().setPosition(entity().position() + velocity * kDt);
    }
};
void PhysicsMover::describe(Describe<PhysicsMover>&) {}

// Runs a hook inside fixedUpdate, where game code changes bodies.
class PhysicsHook : public ComponentOf<PhysicsHook> {
    RR_COMPONENT(PhysicsHook)
  public:
    std::function<void()> hook;
    void fixedUpdate() override {
        // Calling an empty std::function throws, so a component without a hook does nothing. Hooks
        // here capture test locals by reference and must not run after those are gone.
        if (hook) hook();
    }
};
void PhysicsHook::describe(Describe<PhysicsHook>&) {}

// Checks each axis by itself, so one failure shows every component that is off. A tolerance of 0
// asks for equal values.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// None means no Rigidbody at all, which leaves a collider static.
enum class BodyKind { None, Kinematic, Dynamic };

// Members are destroyed in reverse order, so the scene goes first, then the world its colliders
// were in, and the engine last. Keep that order when adding members.
class PhysicsTest : public ::testing::Test {
  protected:
    // Made first and gone last: the test plays on an engine of its own, as a run of the app does.
    Engine engine;

    PhysicsWorld world; // outlives the scene, as in the game loop
    Scene scene;

    PhysicsTest() {
        // Done in the constructor, so the world is already current when a derived SetUp or a test
        // body adds its first collider.
        PhysicsWorld::setCurrent(&world);
        // Without gravity a body moves only by what a test does to it; tests about falling set
        // -9.81 themselves.
        world.setGravity({0, 0, 0});
    }
    // The destructor body runs before any member is destroyed, so the scene is taken down while no
    // world is current, although the world object still exists.
    ~PhysicsTest() override { PhysicsWorld::setCurrent(nullptr); }

    // One fixed step in the main loop's order, then the end-of-frame removals.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            Time::Control::beginFrame(kDt);
            Time::Control::beginFixedStep();
            scene.runStarts();
            // Movers and hooks act here, before the world advances, so the velocities and
            // positions they set already count in this same step.
            scene.runFixedUpdates();
            world.step(kDt);
            // Probes are filled here, once the world has finished the step, so a handler sees the
            // state after the movement.
            world.deliverEvents();
            Time::Control::endFixedStep();
            // This is why tests that loop over cases call destroy and then one more step: the old
            // entities must have left before the next case builds its own in the same place.
            scene.processRemovals();
        }
    }

    // Places the entity before the collider is added, so the shape starts out where it belongs.
    // The size is the full edge length: a unit box at z = 3 has its near face at 2.5.
    Entity* box(const char* name, Vec3 position, Vec3 size = Vec3::one(), Entity* parent = nullptr) {
        Entity* e = scene.createEntity(name, parent);
        e->setPosition(position);
        e->addComponent<BoxCollider>()->size = size;
        return e;
    }

    // Gives null for None, so a test may use the result unchecked only when it asks for one of the
    // other two kinds.
    Rigidbody* body(Entity* e, BodyKind kind) {
        if (kind == BodyKind::None) return nullptr;
        auto* rb = e->addComponent<Rigidbody>();
        rb->setKinematic(kind == BodyKind::Kinematic);
        return rb;
    }

    PhysicsProbe* probe(Entity* e) { return e->addComponent<PhysicsProbe>(); }
    // The mover is returned so that a test can turn, stop or reverse the entity later by writing
    // its velocity.
    PhysicsMover* mover(Entity* e, Vec3 velocity) {
        auto* m = e->addComponent<PhysicsMover>();
        m->velocity = velocity;
        return m;
    }
};

// --- motion -------------------------------------------------------------------------------------

struct MotionCase {
    const char* name;
    Vec3 velocity;
    // An offset here shows whether the entity's origin is kept apart from the point the solver
    // moves: the expected positions are those of the origin in every case.
    Vec3 centerOfMass;
    Quat rotation;
    bool colliderOnChild;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name in
// failures instead of dumping its bytes.
void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsMotionTest : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(PhysicsMotionTest, VelocitySetEveryStepMovesByVelocityTimesStep) {
    const MotionCase& c = GetParam();
    Entity* e = scene.createEntity("car");
    e->setPosition({1, 2, 3});
    e->setRotation(c.rotation);
    Entity* shape = c.colliderOnChild ? scene.createEntity("shape", e) : e;
    shape->addComponent<BoxCollider>();
    Rigidbody* rb = body(e, BodyKind::Dynamic);
    // Set before the first step, with the mover added after it, so the body never moves with the
    // default centre.
    rb->centerOfMass = c.centerOfMass;
    mover(e, c.velocity);
    for (int k = 1; k <= 20; ++k) {
        step();
        // Measured from the start and not from the previous step, so small errors add up and show.
        // For 12 m/s along z the twentieth step expects 3 + 12 * 0.4 = 7.8.
        expectNear(e->position(), Vec3{1, 2, 3} + c.velocity * (kDt * k), 1e-4f, "step " + std::to_string(k));
        expectNear(rb->position(), e->position(), 0, "rigidbody and entity agree");
    }
    expectNear(rb->velocity(), c.velocity, 1e-4f);
    Quat q = e->rotation();
    // A quaternion and its negative stand for the same rotation, so the absolute value of their
    // dot product is compared with 1.
    EXPECT_NEAR(std::fabs(q.x * c.rotation.x + q.y * c.rotation.y + q.z * c.rotation.z + q.w * c.rotation.w),
                1, 1e-5f)
        << "a body driven straight does not turn";
    if (c.colliderOnChild) {
        // The child was never offset from its parent, so a ray dropped from 5 m above the body's
        // origin must meet it. The hit names the child that owns the collider, not the entity with
        // the body.
        RaycastHit hit;
        Vec3 centre = e->position();
        ASSERT_TRUE(world.raycast(centre + Vec3{0, 5, 0}, {0, -1, 0}, 10, hit))
            << "the child's shape came along";
        EXPECT_EQ(hit.entity, shape);
    }
}

// The last argument turns each case's name into the test's name, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsMotionTest,
    ::testing::Values(
        MotionCase{"along_the_road", {0, 0, 12}, {}, Quat::identity(), false},
        MotionCase{"diagonal_turned", {3, -1, 7}, {}, Quat::euler(0, 30, 0), false},
        MotionCase{"offset_centre_of_mass", {-2, 0, 9}, {0.3f, -0.4f, 1.1f}, Quat::euler(0, -45, 0), false},
        MotionCase{"shape_on_child", {0, 0, 15}, {0, 0, 0.5f}, Quat::identity(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SettingPositionThenVelocityStartsTheStepFromThatPosition) {
    // Both ways of placing a body have to give the same result, whether the game goes through the
    // Rigidbody or the Entity.
    for (bool throughRigidbody : {true, false}) {
        SCOPED_TRACE(throughRigidbody ? "Rigidbody::setPosition" : "Entity::setPosition");
        Entity* e = box("car", {0, 0, 0});
        Rigidbody* rb = body(e, BodyKind::Dynamic);
        rb->setVelocity({0, 0, 10});
        // Lets the body travel first, 0.2 m in each step, so that the world holds a pose and a
        // velocity of its own which the hook then has to override.
        step(3);
        auto* hook = e->addComponent<PhysicsHook>();
        hook->hook = [&] {
            if (throughRigidbody)
                rb->setPosition({4, 1, -2});
            else
                e->setPosition({4, 1, -2});
            rb->setVelocity({1, 0, 20});
        };
        step();
        // The step must start at the new place and use the new velocity: x becomes 4 + 1 * 0.02 =
        // 4.02 and z becomes -2 + 20 * 0.02 = -1.6. A stale pose would end near the origin
        // instead.
        expectNear(e->position(), Vec3{4, 1, -2} + Vec3{1, 0, 20} * kDt, 1e-4f);
        expectNear(rb->velocity(), {1, 0, 20}, 1e-4f);
        scene.destroy(e);
        step();
    }
}

// With a mass of 4 and a step of 0.02 s, Force gives 300 / 4 * 0.02 = 1.5 m/s, Acceleration gives
// 10 * 0.02 = 0.2 whatever the mass, Impulse gives 8 / 4 = 2, and VelocityChange is added as it
// stands.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 push;
        Vec3 expected;
    };
    const Case cases[] = {
        {ForceMode::Force, 4, {0, 0, 300}, {0, 0, 300.0f / 4 * kDt}},
        {ForceMode::Acceleration, 4, {0, 10, 0}, {0, 10 * kDt, 0}},
        {ForceMode::Impulse, 4, {8, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, 4, {0, 0, -3}, {0, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Entity* e = box("crate", {0, 10, 0});
        Rigidbody* rb = body(e, BodyKind::Dynamic);
        rb->mass = c.mass;
        step();
        rb->addForce(c.push, c.mode);
        step();
        expectNear(rb->velocity(), c.expected, 1e-4f);
        // Nothing is pushed in this second step. A force that was not cleared would act again and
        // give 3 m/s instead of 1.5.
        step();
        expectNear(rb->velocity(), c.expected, 1e-4f, "a force lasts one step only");
        scene.destroy(e);
        step();
    }
}

TEST_F(PhysicsTest, DragDividesVelocityByOnePlusDragTimesStep) {
    for (float drag : {0.5f, 2.0f, 10.0f}) {
        SCOPED_TRACE(drag);
        Entity* e = box("crate", {0, 10, 0});
        Rigidbody* rb = body(e, BodyKind::Dynamic);
        rb->drag = drag;
        rb->setVelocity({0, 0, 10});
        step(5);
        // For a drag of 2 each step divides by 1.04, so five steps leave 10 / 1.04^5, about 8.219.
        // Multiplying by 1 - 0.04 instead would leave about 8.154, which the tolerance tells
        // apart.
        EXPECT_NEAR(rb->velocity().z, 10 / std::pow(1 + drag * kDt, 5.0f), 1e-3f);
        scene.destroy(e);
        step();
    }
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    world.setGravity({0, -9.81f, 0});
    Entity* falling = box("falling", {0, 10, 0});
    body(falling, BodyKind::Dynamic);
    Entity* floating = box("floating", {5, 10, 0});
    body(floating, BodyKind::Dynamic)->useGravity = false;
    step(10);
    // Ten steps are 0.2 s, so the speed is -1.962 m/s. The other box hangs 5 m to the side, where
    // the two cannot touch.
    EXPECT_NEAR(falling->getComponent<Rigidbody>()->velocity().y, -9.81f * 10 * kDt, 1e-3f);
    EXPECT_FLOAT_EQ(floating->position().y, 10);
}

// --- contacts -----------------------------------------------------------------------------------

class PhysicsContactTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// A car driven into an obstacle along the road; the car's shape is on its own entity or a child.
TEST_P(PhysicsContactTest, DrivingIntoAStaticObstacleBeginsAndEndsOneContact) {
    const bool shapeOnChild = GetParam();
    Entity* car = scene.createEntity("car");
    // The child sits exactly on the car, so both variants have the same shape in the same place
    // and every distance below holds for either.
    Entity* carShape = shapeOnChild ? box("carShape", {}, Vec3::one(), car) : car;
    if (!shapeOnChild) car->addComponent<BoxCollider>();
    body(car, BodyKind::Dynamic);
    PhysicsMover* drive = mover(car, {0, 0, 5});
    PhysicsProbe* carProbe = probe(car);
    PhysicsProbe* shapeProbe = shapeOnChild ? probe(carShape) : nullptr;
    // A hold point inside the car's own shape: parts of one body never meet.
    box("hold", {}, {0.5f, 0.5f, 0.5f}, car)->getComponent<Collider>()->setTrigger(true);
    Entity* wall = box("wall", {0, 0, 3});
    PhysicsProbe* wallProbe = probe(wall);

    step(60); // contact after about 20 steps, then pressing on
    // Some 40 steps of pressing follow the first touch, and they must not count as further
    // contacts.
    ASSERT_EQ(carProbe->enters.size(), 1u);
    ASSERT_EQ(wallProbe->enters.size(), 1u);
    EXPECT_TRUE(carProbe->exits.empty());
    // The wall's near face is at 2.5 and the car reaches 0.5 ahead of its centre, so it should
    // stop at 2.0; the rest allows for slight penetration.
    EXPECT_LT(car->position().z, 2.05f) << "the wall stopped the car";

    const Collision& toCar = carProbe->enters[0];
    EXPECT_EQ(toCar.collider, wall->getComponent<Collider>());
    EXPECT_EQ(toCar.entity, wall);
    ASSERT_FALSE(toCar.contacts.empty());
    for (const ContactPoint& p : toCar.contacts) {
        EXPECT_NEAR(p.point.z, 2.5f, 0.15f) << "on the touching faces";
        expectNear(p.normal, {0, 0, -1}, 1e-3f, "from the wall towards the car");
    }
    // The other side's velocity minus the receiver's own: 0 - 5 for the car, and 5 - 0 for the
    // wall further down. It is the speed before the impact, since afterwards the car stands still.
    EXPECT_NEAR(toCar.relativeVelocity.z, -5, 1e-3f);

    const Collision& toWall = wallProbe->enters[0];
    EXPECT_EQ(toWall.collider, carShape->getComponent<Collider>());
    // A collision names the entity that owns the touching collider. With the shape on a child that
    // is the child, although the body sits on the car.
    EXPECT_EQ(toWall.entity, carShape);
    ASSERT_FALSE(toWall.contacts.empty());
    expectNear(toWall.contacts[0].normal, {0, 0, 1}, 1e-3f, "from the car towards the wall");
    EXPECT_NEAR(toWall.relativeVelocity.z, 5, 1e-3f);
    if (shapeProbe) {
        EXPECT_EQ(shapeProbe->enters.size(), 1u) << "the collider's own entity hears it too";
        EXPECT_EQ(carShape->getComponent<Collider>()->attachedRigidbody(), car->getComponent<Rigidbody>());
    }

    // Thirty steps at 0.1 m take the car about 3 m back, far enough to end the touch once and for
    // all.
    drive->velocity = {0, 0, -5};
    step(30);
    EXPECT_EQ(carProbe->exits.size(), 1u);
    EXPECT_EQ(wallProbe->exits.size(), 1u);
    if (shapeProbe) {
        EXPECT_EQ(shapeProbe->exits.size(), 1u);
    }
    EXPECT_EQ(carProbe->enters.size(), 1u);
    EXPECT_EQ(carProbe->exits[0].collider, wall->getComponent<Collider>());
    EXPECT_TRUE(carProbe->triggers.empty()) << "its own hold point is no trigger entry";
}

INSTANTIATE_TEST_SUITE_P(ShapeOnChild, PhysicsContactTest, ::testing::Bool());

TEST_F(PhysicsTest, ContactNamesTheShapeOfTheBodyThatTouched) {
    // The body has two shapes, and the bumper is the one in front: its centre is 1 m ahead and its
    // radius 0.5. The wall's face is at 3.5, so the car stops at 3.5 - 1.5 = 2.0 while its box is
    // still 1 m short.
    Entity* car = box("car", {0, 0, 0});
    auto* bumper = car->addComponent<SphereCollider>();
    bumper->center = {0, 0, 1};
    body(car, BodyKind::Dynamic);
    mover(car, {0, 0, 5});
    Entity* wall = box("wall", {0, 0, 4});
    PhysicsProbe* wallProbe = probe(wall);
    step(40);
    ASSERT_EQ(wallProbe->enters.size(), 1u);
    EXPECT_EQ(wallProbe->enters[0].collider, bumper);
    EXPECT_EQ(wallProbe->enters[0].entity, car);
    EXPECT_NEAR(car->position().z, 2.0f, 0.05f) << "the bumper keeps the box off the wall";
}

TEST_F(PhysicsTest, FastSmallBodyDoesNotPassThroughAThinWall) {
    // Its shape sits on its origin, as the game's cars do, skimming along the road.
    Entity* shot = box("shot", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    // With a half height of 0.1 this puts the underside at y = 0, exactly on the road's top face,
    // so the shot slides along the road instead of flying above it.
    shot->getComponent<Collider>()->center = {0, 0.1f, 0};
    body(shot, BodyKind::Dynamic);
    mover(shot, {0, 0, 60}); // 1.2 m per step, six times its own length
    PhysicsProbe* shotProbe = probe(shot);
    box("road", {0, -0.5f, 0}, {4, 1, 40});
    box("plate", {0, 1, 10}, {4, 2, 0.1f});
    step(5);
    // Unhindered it would be at 5 * 1.2 = 6 m by now. Catching on the road, or being stopped by
    // the guard against tunnelling, would leave it short.
    EXPECT_GT(shot->position().z, 5.0f) << "the road does not hold it back";
    step(15);
    bool hitPlate = false;
    // The probe has also recorded the road, so the plate is looked up by name rather than expected
    // first.
    for (const Collision& c : shotProbe->enters)
        hitPlate = hitPlate || c.entity->name == "plate";
    EXPECT_TRUE(hitPlate);
    EXPECT_LT(shot->position().z, 10.0f);
}

TEST_F(PhysicsTest, RigidbodyAddedToAnObstacleAtContactTakesItsShapeAtOnce) {
    for (float mass : {1.0f, 50.0f}) {
        SCOPED_TRACE(mass);
        Entity* car = box("car", {0, 0, 0});
        body(car, BodyKind::Dynamic);
        PhysicsMover* drive = mover(car, {0, 0, 5});
        PhysicsProbe* carProbe = probe(car);
        Entity* enemy = box("enemy", {0, 0, 3});
        step(40);
        ASSERT_EQ(carProbe->enters.size(), 1u);
        // The car stays where it is, touching the enemy, so that what follows happens during a
        // contact and the car does no pushing itself.
        drive->velocity = {};
        step(5);

        auto* pushed = enemy->addComponent<Rigidbody>();
        pushed->useGravity = false;
        pushed->mass = mass;
        // The force comes before the new body has seen a single step, and must neither be lost nor
        // act on a body that has no shape yet.
        pushed->addForce({0, 0, 300});
        float before = enemy->position().z;
        step();
        // A mass of 1 gives 300 * 0.02 = 6 m/s and 0.12 m in the first step; a mass of 50 gives
        // 0.12 m/s and 0.0024 m.
        expectNear(pushed->velocity(), {0, 0, 300 / mass * kDt}, 1e-3f);
        EXPECT_NEAR(enemy->position().z - before, 300 / mass * kDt * kDt, 1e-4f)
            << "the entity follows its new body";
        EXPECT_EQ(carProbe->enters.size(), 1u) << "still the same touch";
        step(10);
        // Without drag the speed lasts, so ten more steps cover ten times the first one, 1.2 m for
        // a mass of 1. Half of that is asked for.
        EXPECT_GT(enemy->position().z, before + 0.5f * 300 / mass * kDt * 10 * kDt);
        scene.destroy(car);
        scene.destroy(enemy);
        step();
    }
}

// Which pairs produce messages: A is moved into B (by velocity if dynamic, else by code).
struct PairCase {
    const char* name;
    BodyKind a;
    bool aTrigger;
    BodyKind b;
    bool bTrigger;
    // These two flags are what both sides must get: one message each, or none. No case in the
    // table expects both kinds.
    bool contact;
    bool trigger;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairTest, MessagesFollowTheBodyRules) {
    const PairCase& c = GetParam();
    Entity* a = box("a", {0, 0, 0});
    a->getComponent<Collider>()->setTrigger(c.aTrigger);
    body(a, c.a);
    mover(a, {0, 0, 3});
    Entity* b = box("b", {0, 0, 3});
    b->getComponent<Collider>()->setTrigger(c.bTrigger);
    body(b, c.b);
    PhysicsProbe* pa = probe(a);
    PhysicsProbe* pb = probe(b);
    // The facing sides start 2 m apart and close by 0.06 m a step, so they meet after about 33
    // steps. By step 40 an unblocked A is 0.4 m inside B and has not yet come out at the far side.
    step(40);
    size_t contacts = c.contact ? 1 : 0, triggers = c.trigger ? 1 : 0;
    EXPECT_EQ(pa->enters.size(), contacts);
    EXPECT_EQ(pb->enters.size(), contacts);
    EXPECT_EQ(pa->triggers.size(), triggers);
    EXPECT_EQ(pb->triggers.size(), triggers);
    // EXPECT lets the test go on after a failure, so the first entries are read only when both
    // lists really have one.
    if (triggers && !pa->triggers.empty() && !pb->triggers.empty()) {
        EXPECT_EQ(pa->triggers[0], b->getComponent<Collider>());
        EXPECT_EQ(pb->triggers[0], a->getComponent<Collider>());
    }
}

// Taken together the cases say that a contact needs a dynamic body on at least one side and no
// trigger, and that a trigger entry needs a trigger and a Rigidbody, kinematic or dynamic, on at
// least one side. Colliders without any body never tell each other anything.
INSTANTIATE_TEST_SUITE_P(
    Rules, PhysicsPairTest,
    ::testing::Values(
        PairCase{"static_into_static", BodyKind::None, false, BodyKind::None, false, false, false},
        PairCase{"static_trigger_into_static", BodyKind::None, true, BodyKind::None, false, false, false},
        PairCase{"static_trigger_into_static_trigger", BodyKind::None, true, BodyKind::None, true, false,
                 false},
        PairCase{"kinematic_into_static", BodyKind::Kinematic, false, BodyKind::None, false, false, false},
        PairCase{"kinematic_into_kinematic", BodyKind::Kinematic, false, BodyKind::Kinematic, false, false,
                 false},
        PairCase{"kinematic_into_dynamic", BodyKind::Kinematic, false, BodyKind::Dynamic, false, true, false},
        PairCase{"dynamic_into_static", BodyKind::Dynamic, false, BodyKind::None, false, true, false},
        PairCase{"dynamic_into_kinematic", BodyKind::Dynamic, false, BodyKind::Kinematic, false, true, false},
        PairCase{"kinematic_trigger_into_static", BodyKind::Kinematic, true, BodyKind::None, false, false,
                 true},
        PairCase{"kinematic_trigger_into_static_trigger", BodyKind::Kinematic, true, BodyKind::None, true,
                 false, true},
        PairCase{"kinematic_trigger_into_kinematic", BodyKind::Kinematic, true, BodyKind::Kinematic, false,
                 false, true},
        PairCase{"dynamic_into_static_trigger", BodyKind::Dynamic, false, BodyKind::None, true, false, true},
        PairCase{"dynamic_trigger_into_dynamic", BodyKind::Dynamic, true, BodyKind::Dynamic, false, false,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

class PhysicsOrderTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsOrderTest, EventsComeInTheOrderTheCollidersWereMade) {
    const bool floorFirst = GetParam();
    std::vector<std::string> log;
    auto makeFloor = [&] { probe(box("floor", {0, -0.5f, 0}, {20, 1, 20}))->log = &log; };
    if (floorFirst) makeFloor();
    std::vector<Entity*> crates;
    // Placed unlike their order of making, resting on the floor from the start.
    for (const char* name : {"b1", "b2", "b3"}) {
        // Puts b1 at 4, b2 at -4 and b3 at 0, so sorting by position would give another order than
        // sorting by creation.
        float x = name[1] == '1' ? 4.0f : name[1] == '2' ? -4.0f : 0.0f;
        Entity* e = box(name, {x, 0.5f, 0});
        body(e, BodyKind::Dynamic);
        probe(e)->log = &log;
        crates.push_back(e);
    }
    if (!floorFirst) makeFloor();
    // What one touch adds to the log: two entries, the collider made earlier first. With the floor
    // first the log reads floor, b1, floor, b2, floor, b3; otherwise each crate comes before the
    // floor.
    auto pair = [&](const std::string& crate, const std::string& prefix = "") {
        return floorFirst ? std::vector<std::string>{prefix + "floor", prefix + crate}
                          : std::vector<std::string>{prefix + crate, prefix + "floor"};
    };
    step();
    std::vector<std::string> expected;
    for (const char* n : {"b1", "b2", "b3"})
        for (auto& s : pair(n))
            expected.push_back(s);
    EXPECT_EQ(log, expected);

    // Taking b1 out and back puts its touch last in Bullet's own lists.
    crates[0]->getComponent<Collider>()->setEnabled(false);
    // No step runs between switching off and on, yet the touch begins anew. The log grows by just
    // the two entries of b1 and the floor, from 6 to 8, with no exit among them.
    crates[0]->getComponent<Collider>()->setEnabled(true);
    step();
    EXPECT_EQ(log.size(), expected.size() + 2) << "b1 touches again";
    log.clear();
    // Lifting all three crates by 2 m ends every touch in the same step, so the order of the exits
    // has to be chosen by the world and b1 must still come first.
    for (Entity* e : crates)
        e->getComponent<Rigidbody>()->setPosition(e->position() + Vec3{0, 2, 0});
    step();
    expected.clear();
    for (const char* n : {"b1", "b2", "b3"})
        for (auto& s : pair(n, "exit "))
            expected.push_back(s);
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(FloorFirst, PhysicsOrderTest, ::testing::Bool());

// A crate taken from one wall to another between two steps: the step that sees it has its old touch
// end before its new one begins, so a component that counts what it touches never holds both, nor
// drops to none after the new one has begun.
TEST_F(PhysicsTest, WithinAStepAnEndedContactIsToldBeforeABegunOne) {
    std::vector<std::string> log;
    Entity* crate = box("crate", {0, 0, 0});
    body(crate, BodyKind::Dynamic);
    PhysicsProbe* crateProbe = probe(crate);
    crateProbe->log = &log;
    // The new wall is made first, so the order of making alone would tell the new touch first.
    Entity* wallB = box("wallB", {-20.95f, 0, 0});
    // Both walls reach 0.05 m into the place where the crate will be: this one's face is at 0.45
    // against the crate's 0.5, the other's at -20.45 against -20.5. So each touch begins in the
    // first step the crate is there.
    Entity* wallA = box("wallA", {0.95f, 0, 0});
    step();
    ASSERT_EQ(log, std::vector<std::string>{"crate"});
    ASSERT_EQ(crateProbe->enters.back().entity, wallA);

    // The jump ends one touch and begins the other between two steps, so a single delivery has to
    // carry both messages.
    crate->getComponent<Rigidbody>()->setPosition({-20, 0, 0});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"crate", "exit crate", "crate"}));
    ASSERT_EQ(crateProbe->exits.size(), 1u);
    EXPECT_EQ(crateProbe->exits[0].entity, wallA);
    ASSERT_EQ(crateProbe->enters.size(), 2u);
    EXPECT_EQ(crateProbe->enters[1].entity, wallB);
}

// --- triggers -----------------------------------------------------------------------------------

enum class Target { Static, Dynamic, StaticTrigger };

class PhysicsTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<Target> {};

// A kinematic carrier with a trigger on a child entity (a hold point) sweeps through a target and
// back: one entry each way, heard by the trigger's entity, the carrier and the target.
TEST_P(PhysicsTriggerTest, KinematicTriggerChildEntersOncePerPass) {
    Entity* carrier = scene.createEntity("carrier");
    body(carrier, BodyKind::Kinematic);
    PhysicsMover* move = mover(carrier, {0, 0, 5});
    // The carrier has no collider of its own. The child's trigger counts as part of the carrier's
    // body, which is how a trigger without a Rigidbody on its own entity can still meet static
    // targets.
    Entity* hold = box("hold", {0, 0, 0}, {0.6f, 1, 0.8f}, carrier);
    auto* holdTrigger = hold->getComponent<Collider>();
    holdTrigger->setTrigger(true);
    PhysicsProbe* carrierProbe = probe(carrier);
    PhysicsProbe* holdProbe = probe(hold);

    Entity* target = box("target", {0, 0, 4});
    if (GetParam() == Target::Dynamic) body(target, BodyKind::Dynamic);
    if (GetParam() == Target::StaticTrigger) target->getComponent<Collider>()->setTrigger(true);
    PhysicsProbe* targetProbe = probe(target);

    // Eighty steps at 0.1 m make 8 m. The trigger reaches 0.4 m ahead and the target starts at
    // 3.5, so they overlap while the carrier is between 3.1 and 4.9.
    step(80); // through and well beyond
    ASSERT_EQ(targetProbe->triggers.size(), 1u);
    EXPECT_EQ(targetProbe->triggers[0], holdTrigger);
    ASSERT_EQ(holdProbe->triggers.size(), 1u);
    EXPECT_EQ(holdProbe->triggers[0], target->getComponent<Collider>());
    EXPECT_EQ(carrierProbe->triggers.size(), 1u) << "the attached body's entity hears it too";
    // The mover only sets positions here; the velocity is worked out from them, 0.1 m in 0.02 s.
    expectNear(carrier->getComponent<Rigidbody>()->velocity(), {0, 0, 5}, 1e-3f, "moved by code at 5 m/s");
    EXPECT_TRUE(targetProbe->enters.empty());
    EXPECT_TRUE(holdProbe->enters.empty());
    expectNear(target->position(), {0, 0, 4}, 1e-5f, "a trigger pushes nothing");

    // The first overlap has long ended, so coming back through the target is a new entry and the
    // counts go from one to two.
    move->velocity = {0, 0, -5};
    step(80);
    EXPECT_EQ(targetProbe->triggers.size(), 2u);
    EXPECT_EQ(holdProbe->triggers.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Targets, PhysicsTriggerTest,
                         ::testing::Values(Target::Static, Target::Dynamic, Target::StaticTrigger));

TEST_F(PhysicsTest, TriggerSwitchedOnAtRunTimeStopsContactsAndStartsEntries) {
    Entity* car = box("car", {0, 0, 0});
    body(car, BodyKind::Dynamic);
    mover(car, {0, 0, 5});
    PhysicsProbe* carProbe = probe(car);
    Entity* gate = box("gate", {0, 0, 3});
    PhysicsProbe* gateProbe = probe(gate);
    step(40);
    ASSERT_EQ(carProbe->enters.size(), 1u);
    EXPECT_TRUE(carProbe->triggers.empty());

    // Switched while the car is pressing on the gate. The running contact must end with an exit
    // and an overlap must begin, unlike a collider that is disabled mid-touch, whose partner hears
    // no exit.
    gate->getComponent<Collider>()->setTrigger(true);
    step(40);
    EXPECT_EQ(carProbe->enters.size(), 1u) << "no contact any more";
    EXPECT_EQ(carProbe->exits.size(), 1u) << "the contact ended";
    EXPECT_EQ(carProbe->triggers.size(), 1u);
    EXPECT_EQ(gateProbe->triggers.size(), 1u);
    // From about 2.0 another 40 steps at 0.1 m lead to about 6, well beyond the gate.
    EXPECT_GT(car->position().z, 4.0f) << "the car drove through";
}

// Bullet can report a pair while a small gap is still left between the shapes, so a report alone
// is not enough for an entry. Two poses 10 mm apart, one on each side of the touching point, pin
// that down.
TEST_F(PhysicsTest, TriggerEntryNeedsRealOverlap) {
    Entity* probeBall = scene.createEntity("sensor");
    auto* sphere = probeBall->addComponent<SphereCollider>();
    sphere->setTrigger(true);
    body(probeBall, BodyKind::Kinematic);
    PhysicsProbe* sensor = probe(probeBall);
    box("block", {0, 0, 3}); // its near face at z = 2.5
    probeBall->setPosition({0, 0, 2.5f - 0.5f - 0.005f});
    step(3);
    EXPECT_TRUE(sensor->triggers.empty()) << "5 mm short is outside";
    probeBall->setPosition({0, 0, 2.5f - 0.5f + 0.005f});
    step(3);
    EXPECT_EQ(sensor->triggers.size(), 1u) << "5 mm in is inside";
}

// A small fast trigger moved by code between two steps (a bullet, in frames shorter than a step)
// meets a thin target it passed wholly through, and the one it was enabled inside of, but a pose set
// far away by code is a jump, not a path.
TEST_F(PhysicsTest, AMovedTriggerMeetsWhatLiesOnItsPathBetweenSteps) {
    struct Case {
        const char* name;
        Vec3 enabledAt, movedTo;
        bool meets;
    };
    // The wall is 0.1 m thick and the ball's radius is 0.2. Going from -1 to 1 crosses the wall
    // although neither end touches it, and stopping at -0.5 leaves the ball's front at -0.3, short
    // of -0.05. Covering 2 m in one step still counts as a path, while 8 m counts as a jump.
    for (Case c : {Case{"passed through", {0, 0, -1}, {0, 0, 1}, true},
                   Case{"enabled inside, gone before the step", {0, 0, 0}, {0, 0, 1}, true},
                   Case{"short of it", {0, 0, -2}, {0, 0, -0.5f}, false},
                   Case{"set far away", {0, 0, -4}, {0, 0, 4}, false}}) {
        // Each case has a scene of its own in the shared world. It goes at the end of the loop
        // body and takes its colliders along.
        Scene fresh;
        Entity* wall = fresh.createEntity("wall");
        wall->addComponent<BoxCollider>()->size = {4, 4, 0.1f};
        wall->getComponent<Collider>()->setTrigger(true);
        PhysicsProbe* wallProbe = wall->addComponent<PhysicsProbe>();
        Entity* shot = fresh.createEntity("shot");
        // The pose at the moment the components are added is where the path begins, so it has to
        // be set before them.
        shot->setPosition(c.enabledAt);
        shot->addComponent<Rigidbody>()->setKinematic(true);
        auto* ball = shot->addComponent<SphereCollider>();
        ball->radius = 0.2f;
        ball->setTrigger(true);
        shot->setPosition(c.movedTo); // frames move it before the next step
        // The fixture's step would run its own scene and not this one, so the world is advanced by
        // hand in the same order.
        Time::Control::beginFrame(kDt);
        Time::Control::beginFixedStep();
        world.step(kDt);
        world.deliverEvents();
        Time::Control::endFixedStep();
        EXPECT_EQ(wallProbe->triggers.size(), c.meets ? 1u : 0u) << c.name;
    }
}

// --- ray casts ----------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    const char* entity; // nullptr: a miss
    Vec3 point, normal;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsRayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
  protected:
    // The shapes stand in columns of their own along x, so a ray straight down meets one of them
    // before the floor. The trigger box stands between the origin and the wall, where a ray along
    // z must ignore it.
    void SetUp() override {
        box("floor", {0, -0.5f, 0}, {40, 1, 40});
        box("wall", {0, 0.5f, 5});
        box("ghost", {0, 0.5f, 2})->getComponent<Collider>()->setTrigger(true);
        Entity* big = box("big", {-6, 1, 0});
        // Doubles the unit box, whose centre is at y = 1, so its top is at 2. Without the scale
        // the ray would report 1.5.
        big->setLocalScale({2, 2, 2});
        Entity* ball = scene.createEntity("ball");
        ball->setPosition({3, 0.5f, 0});
        ball->addComponent<SphereCollider>();
        body(ball, BodyKind::Dynamic);
        // One body, two shapes: the hit must name the right one.
        Entity* pair = box("pairBox", {-3, 0.5f, 0});
        auto* knob = pair->addComponent<SphereCollider>();
        knob->center = {0, 0, 2};
        body(pair, BodyKind::Dynamic);
        Entity* pipe = scene.createEntity("pipe");
        pipe->setPosition({6, 0.5f, 0});
        auto* capsule = pipe->addComponent<CapsuleCollider>();
        // Direction 2 lays the capsule along z. The height includes the round caps, so a length of
        // 4 ends at z = 2 and not at 2.5.
        capsule->direction = 2;
        capsule->height = 4;
    }
};

TEST_P(PhysicsRayTest, HitsTheNearestSolidCollider) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    // No step has run since SetUp, so the ray itself has to make sure that the world knows the new
    // shapes.
    bool found = world.raycast(c.origin, c.direction, c.maxDistance, hit);
    if (!c.entity) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_NE(hit.entity, nullptr);
    EXPECT_EQ(hit.entity->name, c.entity);
    EXPECT_EQ(&hit.collider->entity(), hit.entity);
    expectNear(hit.point, c.point, 1e-3f, "point");
    // Curved shapes' normals come from an iterative cast: close, not exact.
    expectNear(hit.normal, c.normal, 5e-3f, "normal");
    // The distance is in metres whatever the length of the direction: with {0, 0, 10} the wall is
    // still 4.5 away, not 0.45.
    EXPECT_NEAR(hit.distance, distance(c.origin, c.point), 1e-3f);
    // Both shapes belong to the same entity, so its name cannot tell them apart; only the
    // collider's type can.
    if (std::string(c.name) == "second_shape_of_a_body") {
        EXPECT_NE(dynamic_cast<SphereCollider*>(hit.collider), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRayTest,
    ::testing::Values(
        RayCase{"through_a_trigger_to_the_wall",
                {0, 0.5f, 0},
                {0, 0, 1},
                100,
                "wall",
                {0, 0.5f, 4.5f},
                {0, 0, -1}},
        RayCase{
            "direction_need_not_be_unit", {0, 0.5f, 0}, {0, 0, 10}, 100, "wall", {0, 0.5f, 4.5f}, {0, 0, -1}},
        RayCase{"too_short", {0, 0.5f, 0}, {0, 0, 1}, 4, nullptr, {}, {}},
        RayCase{"nothing_behind", {0, 0.5f, 0}, {0, 0, -1}, 100, nullptr, {}, {}},
        RayCase{"down_to_the_floor", {10, 5, 10}, {0, -1, 0}, 100, "floor", {10, 0, 10}, {0, 1, 0}},
        RayCase{"top_of_the_wall", {0, 5, 5}, {0, -1, 0}, 100, "wall", {0, 1, 5}, {0, 1, 0}},
        RayCase{"scaled_box", {-6, 5, 0}, {0, -1, 0}, 100, "big", {-6, 2, 0}, {0, 1, 0}},
        RayCase{"dynamic_sphere", {3, 5, 0}, {0, -1, 0}, 100, "ball", {3, 1, 0}, {0, 1, 0}},
        RayCase{"first_shape_of_a_body", {-3, 5, 0}, {0, -1, 0}, 100, "pairBox", {-3, 1, 0}, {0, 1, 0}},
        RayCase{"second_shape_of_a_body", {-3, 5, 2}, {0, -1, 0}, 100, "pairBox", {-3, 1, 2}, {0, 1, 0}},
        RayCase{"capsule_along_z_cap", {6, 0.5f, 10}, {0, 0, -1}, 100, "pipe", {6, 0.5f, 2}, {0, 0, 1}},
        RayCase{"capsule_along_z_side", {6, 5, 1}, {0, -1, 0}, 100, "pipe", {6, 1, 1}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// No step is run in this test, so each ray has to take in by itself what changed just before it.
TEST_F(PhysicsTest, RaycastSeesCollidersMovedAddedAndDisabledByCode) {
    Entity* wall = box("wall", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    wall->setPosition({0, 0, 8});
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f) << "static colliders follow their entity";
    // The box grows around its centre at z = 8, so its near face moves from 7.5 to 8 - 1.5 = 6.5.
    wall->getComponent<BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "a changed size is rebuilt";
    wall->getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    wall->getComponent<Collider>()->setEnabled(true);
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    // This time the collider stays enabled and its entity is switched off, which must take it out
    // of the world just the same.
    wall->setActive(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

// The game's ray cast (the car selection's pointer, the smart zombie's leap) goes to the current
// world; without one it finds nothing and leaves the hit as it was.
TEST_F(PhysicsTest, TheGamesRayCastGoesToTheCurrentWorldAndFindsNothingWithoutOne) {
    box("wall", {0, 0.5f, 5});
    box("ghost", {0, 0.5f, 2})->getComponent<Collider>()->setTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.entity->name, "wall");
    // The last argument lets triggers count, so the ray stops at the nearer box instead of going
    // on to the wall.
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit, true));
    EXPECT_EQ(hit.entity->name, "ghost") << "triggers too when asked";
    EXPECT_FALSE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 1, hit)) << "nothing within 1";
    PhysicsWorld::setCurrent(nullptr);
    RaycastHit kept;
    // A value that no hit here would give, so any write to the result during a failed cast shows.
    kept.distance = 42;
    EXPECT_FALSE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100, kept));
    EXPECT_EQ(kept.distance, 42);
    EXPECT_EQ(kept.entity, nullptr);
}

TEST_F(PhysicsTest, RaysBetweenStepsSeeWhatCodeChangedSinceTheLastRayAndNothingStale) {
    // A ray along +z meets whichever of these lies nearest on the axis; each change by code moves
    // the nearest hit, and a ray cast straight after must see it, however many rays came before.
    Entity* holder = scene.createEntity("holder");
    Entity* post = box("post", {0, 0, 0}, Vec3::one(), holder);
    // The holder is at the origin, so the post stands at z = 10 in the world too, with its near
    // face at 9.5.
    post->setLocalPosition({0, 0, 10});
    // The bodies start off the ray: brought onto it, their bounds must follow for the ray to see them.
    Entity* car = box("car", {4, 0, 8});
    body(car, BodyKind::Kinematic);
    Entity* bike = box("bike", {4, 0, 6});
    body(bike, BodyKind::Dynamic);
    Entity* gate = box("gate", {0, 0, 40});
    // Brings everything into the world once, so the changes below are made to shapes it already
    // holds.
    step();
    RaycastHit hit;
    // Returns what the last of three equal rays found and leaves that ray's result in the outer
    // hit for the distance checks. An answer that held only for the first ray would show here.
    auto nearest = [&]() -> std::string {
        // Several rays in a row: the later ones have nothing new to hand over.
        std::string name;
        for (int i = 0; i < 3; ++i) {
            RaycastHit h;
            name = world.raycast({0, 0, 0}, {0, 0, 1}, 100, h) ? h.entity->name : "nothing";
            hit = h;
        }
        return name;
    };
    EXPECT_EQ(nearest(), "post");
    holder->setPosition({5, 0, 0});
    EXPECT_EQ(nearest(), "gate") << "a collider moves with its entity's parent";
    car->setPosition({0, 0, 8});
    EXPECT_EQ(nearest(), "car");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f) << "a kinematic body moved by code";
    // The car leaves the axis before the bike enters it, so the next hit at 6 - 0.5 = 5.5 also
    // shows that the car's old place is forgotten.
    car->setPosition({4, 0, 8});
    bike->setPosition({0, 0, 6});
    EXPECT_EQ(nearest(), "bike") << "a dynamic body moved by code";
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // The bike's entity stays on the axis while its shape now spans x from 2.5 to 3.5, so the ray
    // passes it and reaches the gate.
    bike->getComponent<BoxCollider>()->center = {3, 0, 0};
    EXPECT_EQ(nearest(), "gate") << "a part's changed centre";
    gate->getComponent<Collider>()->setTrigger(true);
    EXPECT_EQ(nearest(), "nothing") << "a collider made a trigger";
    gate->getComponent<Collider>()->setTrigger(false);
    // Half of 11 is 5.5, so the near face comes forward from 39.5 to 34.5.
    gate->getComponent<BoxCollider>()->size = {1, 1, 11};
    EXPECT_EQ(nearest(), "gate");
    EXPECT_NEAR(hit.distance, 34.5f, 1e-3f) << "a changed size";
    step();
    EXPECT_EQ(nearest(), "gate") << "and the step after keeps them all where code left them";
    EXPECT_NEAR(hit.distance, 34.5f, 1e-3f);
}

// --- removal ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RemovingEitherSideMidContactIsQuietAndSafe) {
    enum How { DestroyCar, DestroyWall, DestroyFromCallback, DisableWallCollider };
    for (How how : {DestroyCar, DestroyWall, DestroyFromCallback, DisableWallCollider}) {
        SCOPED_TRACE(how);
        Entity* car = box("car", {0, 0, 0});
        // A plain pointer would dangle in the case that destroys the car; the reference can be
        // asked at the end whether the car is still there.
        EntityRef carRef(car);
        body(car, BodyKind::Dynamic);
        mover(car, {0, 0, 5});
        Entity* child = box("hold", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, car);
        child->getComponent<Collider>()->setTrigger(true);
        PhysicsProbe* carProbe = probe(car);
        Entity* wall = box("wall", {0, 0, 3});
        PhysicsProbe* wallProbe = probe(wall);
        if (how == DestroyFromCallback) wallProbe->destroyOnHit = true;
        step(40);
        // Also holds when the wall asks for its own removal from its handler: the car's message
        // from the same touch still arrives.
        ASSERT_EQ(carProbe->enters.size(), 1u);
        switch (how) {
        case DestroyCar:
            scene.destroy(car);
            break;
        case DestroyWall:
            scene.destroy(wall);
            break;
        case DestroyFromCallback:
            break; // already gone at the end of its frame
        case DisableWallCollider:
            wall->getComponent<Collider>()->setEnabled(false);
            break;
        }
        // Carries out the requested removals before the world advances again, so the next step
        // already runs without the entity.
        scene.processRemovals();
        step(40);
        // Only the survivor's probe may be read. Destroying the car takes its probe along, and
        // destroying the wall takes the wall's, so each branch uses the pointer that is still
        // valid.
        if (how != DestroyCar) {
            EXPECT_TRUE(carProbe->exits.empty()) << "no exit for a collider that left mid-touch";
            EXPECT_GT(car->position().z, 4.0f) << "nothing in the way any more";
        } else {
            EXPECT_TRUE(wallProbe->exits.empty());
        }
        if (how == DisableWallCollider) {
            // The car has gone on to about 6, and 60 steps back bring it to about 0. Only then is
            // the wall enabled again, in front of the car and not inside it.
            car->getComponent<PhysicsMover>()->velocity = {0, 0, -5};
            step(60);
            wall->getComponent<Collider>()->setEnabled(true);
            car->getComponent<PhysicsMover>()->velocity = {0, 0, 5};
            step(40);
            EXPECT_EQ(carProbe->enters.size(), 2u) << "back in the world, a new touch";
        }
        if (Entity* c = carRef.get()) scene.destroy(c);
        if (Entity* w = scene.find("wall")) scene.destroy(w);
        step();
        RaycastHit hit;
        // Car and wall both stood on this axis, so a shape left behind in the world by either
        // would be hit.
        EXPECT_FALSE(world.raycast({0, 0, -10}, {0, 0, 1}, 100, hit)) << "the world is empty again";
    }
}

TEST_F(PhysicsTest, RemovingTheRigidbodyLeavesAStaticColliderOrNothing) {
    world.setGravity({0, -9.81f, 0});
    for (bool colliderEnabled : {true, false}) {
        SCOPED_TRACE(colliderEnabled);
        Entity* wreck = box("wreck", {0, 5, 0});
        Rigidbody* rb = body(wreck, BodyKind::Dynamic);
        step(10);
        if (!colliderEnabled) wreck->getComponent<Collider>()->setEnabled(false);
        wreck->removeComponent(rb);
        // Carries out the removal now, so the twenty steps that follow run without the body. The
        // box has fallen about 0.2 m by then and must stay at that height.
        scene.processRemovals();
        float y = wreck->position().y;
        step(20);
        EXPECT_FLOAT_EQ(wreck->position().y, y) << "no body, no fall";

        Entity* crate = box("crate", {0, y + 3, 0});
        body(crate, BodyKind::Dynamic);
        PhysicsProbe* crateProbe = probe(crate);
        // The crate has 2 m to fall to the wreck's top, about 32 steps, so 60 leave time to come
        // to rest. With nothing below it falls some 7 m in that time, far past y - 1.
        step(60);
        if (colliderEnabled) {
            ASSERT_EQ(crateProbe->enters.size(), 1u);
            EXPECT_EQ(crateProbe->enters[0].entity, wreck);
            EXPECT_NEAR(crate->position().y, y + 1, 0.05f) << "resting on the wreck";
        } else {
            EXPECT_TRUE(crateProbe->enters.empty());
            EXPECT_LT(crate->position().y, y - 1);
        }
        scene.destroy(wreck);
        scene.destroy(crate);
        step();
    }
}

TEST_F(PhysicsTest, ClonedTemplatesGetBodiesOfTheirOwn) {
    world.setGravity({0, -9.81f, 0});
    Entity* tmpl = scene.createTemplate("crate");
    tmpl->addComponent<BoxCollider>();
    tmpl->addComponent<Rigidbody>()->mass = 3;
    Entity* a = scene.instantiate(*tmpl, {0, 10, 0}, Quat::identity());
    Entity* b = scene.instantiate(*tmpl, {5, 20, 0}, Quat::identity());
    step(10);
    // In 0.2 s free fall covers about 0.196 m. Stepping adds the speed before the movement and
    // gives about 0.216, which the tolerance allows for.
    EXPECT_NEAR(a->position().y, 10 - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    EXPECT_NEAR(b->position().y, 20 - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    EXPECT_NE(a->getComponent<Collider>()->creationOrder(), b->getComponent<Collider>()->creationOrder());
    EXPECT_EQ(tmpl->position().y, 0) << "the template itself never moves";
    RaycastHit hit;
    // The ray passes through the origin, where the template stands; the two clones are about 10
    // and 20 m up and cannot be hit instead.
    EXPECT_FALSE(world.raycast({0, 0, -10}, {0, 0, 1}, 20, hit)) << "nor takes part";
}

TEST_F(PhysicsTest, ManyBoxesDroppedOnAFloorAllComeToRestOnIt) {
    world.setGravity({0, -9.81f, 0});
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<Entity*> boxes;
    for (int i = 0; i < 200; ++i) {
        // Two layers of ten by ten: i = 137 is layer 1, row 3, column 7, so it starts at x = 3.75,
        // y = 4.5, z = -2.25.
        int layer = i / 100, row = (i / 10) % 10, col = i % 10;
        Entity* e = box("crate", {(col - 4.5f) * 1.5f, 2.0f + layer * 2.5f, (row - 4.5f) * 1.5f});
        // Turns neighbours by different angles, 59 degrees for i = 137. The 1.5 m spacing is more
        // than a unit box's diagonal of about 1.41, so no two overlap at the start.
        e->setRotation(Quat::euler(0, static_cast<float>(i * 7 % 90), 0));
        body(e, BodyKind::Dynamic);
        boxes.push_back(e);
    }
    step(100);
    for (Entity* e : boxes) {
        Vec3 p = e->position();
        // Stops at the first body with a broken position instead of reporting each of the 200.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // A crate lying on the floor has its centre at 0.5 and one lying on another at 1.5, so 0.3
        // still allows some sinking in.
        EXPECT_GT(p.y, 0.3f) << "fell into the floor";
        EXPECT_LT(p.y, 5.0f) << "never settled";
    }
}

} // namespace
} // namespace rr
