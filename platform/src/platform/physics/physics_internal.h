#pragma once
// Private to the physics .cpp files: the only header that includes Bullet, so Bullet never reaches
// the rest of the game (its include path is not even visible there).
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace rr {
namespace physics_detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat(q.x(), q.y(), q.z(), q.w()).normalized();
}

struct BodyRec;

// Where a collider lives in the Bullet world.
enum class Place {
    None,     // registered but not yet placed (placed at the next step or ray cast)
    Static,   // its own static object: no rigidbody above it
    Follower, // its own kinematic object tracking its entity: a trigger attached to a body
    Part,     // a child shape of its body's compound
};

// What a shape is built from, so a change of fields or scale is noticed.
struct ShapeKey {
    int kind = -1;
    btVector3 dims{0, 0, 0};
    bool operator==(const ShapeKey& o) const { return kind == o.kind && dims == o.dims; }
};

// Tags in btCollisionObject::getUserIndex(), telling what its user pointer is.
enum ObjectTag : int { kTagCollider = 1, kTagBody = 2 };

// What a collider was last placed from: a ray cast between steps places again only a collider
// whose stamp has changed (its pose, or a field that makes its shape).
struct ColliderStamp {
    uint64_t pose = 0; // the entity's pose version (Entity::poseVersion)
    Vec3 center;
    Vec3 shape; // size; radius; radius, height and direction
    bool trigger = false;
    bool operator==(const ColliderStamp&) const = default;
};

enum class ColliderKind { Box, Sphere, Capsule };

struct ColliderRec {
    Collider* owner = nullptr;
    ColliderKind kind = ColliderKind::Box;
    ColliderStamp placed;
    bool stamped = false; // placed holds a stamp
    PhysicsWorld::Impl* world = nullptr;
    Place place = Place::None;
    BodyRec* body = nullptr; // Follower or Part
    bool trigger = false;    // as placed
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;      // Static or Follower
    btTransform local = btTransform::getIdentity(); // Part: its pose in the body's frame
    // A trigger moved by code is swept from where it was last tested (or first enabled), so it
    // meets what lies on its path between two steps, however far it went in the frames between.
    btTransform tested = btTransform::getIdentity();
    uint64_t testedBefore = 0; // the step the pose in `tested` is the start of
};

// The values of a Rigidbody's fields as last handed to Bullet.
struct BodySettings {
    bool kinematic = false;
    float mass = 1;
    bool gravity = true;
    float drag = 0, angularDrag = 0;
    bool freezeRotation = false;
    Vec3 centerOfMass;
    bool operator==(const BodySettings&) const = default;
};

struct BodyRec {
    Rigidbody* owner = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> parts; // in the compound's child order
    std::vector<ColliderRec*> followers;
    BodySettings applied;
    float dampingStep = 0; // the step length the damping factors were worked out for
    // The entity's pose as the simulation last left it; any other pose was set by code.
    Vec3 lastPosition;
    Quat lastRotation;
    // Pushes waiting for the next step.
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    btVector3 acceleration{0, 0, 0}, angularAcceleration{0, 0, 0};
    // Motion at the start of the last step, for the relative velocity of contacts.
    btVector3 stepVelocity{0, 0, 0}, stepAngularVelocity{0, 0, 0};
    btTransform stepFrame = btTransform::getIdentity();
    // Moving further than sweepThreshold in a step, the body is swept as a sphere of sweepRadius
    // around sweepCenter (in its frame): the middle of its shapes, wherever its centre of mass is.
    btScalar sweepThreshold = 0, sweepRadius = 0;
    btVector3 sweepCenter{0, 0, 0};
    uint64_t pose = 0;      // the entity's pose version when Bullet last took its pose
    bool aabbStale = false; // a part moved: the broadphase bounds are worked out again
};

// One pair of colliders touching after a step: a is the one created first.
struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint64_t orderA = 0, orderB = 0;
    bool trigger = false;
    std::vector<ContactPoint> points; // normals towards a
    Vec3 relativeVelocity;            // b's velocity minus a's
    bool operator<(const Touch& o) const {
        if (orderA != o.orderA) return orderA < o.orderA;
        if (orderB != o.orderB) return orderB < o.orderB;
        return trigger < o.trigger;
    }
    bool sameKey(const Touch& o) const {
        return orderA == o.orderA && orderB == o.orderB && trigger == o.trigger;
    }
};

struct VehicleRec;

struct WheelRec {
    WheelCollider* owner = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    VehicleRec* vehicle = nullptr; // null while not below a body of this world
    int index = -1;                // its wheel in the vehicle
};

// The raycast vehicle of one body with wheels: an action of the Bullet world.
struct VehicleRec {
    BodyRec* body = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelRec*> wheels; // in the vehicle's wheel order
};

struct WheelAccess {
    static WheelRec*& rec(WheelCollider& w) { return w.rec_.value; }
};

struct ColliderAccess {
    static ColliderRec*& rec(Collider& c) { return c.rec_.value; }
};
struct BodyAccess {
    static BodyRec*& rec(Rigidbody& r) { return r.rec_.value; }
    static BodyRec* rec(const Rigidbody& r) { return r.rec_.value; }
};

// Decides which pairs the broadphase hands to the narrowphase.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Calls `call` on every enabled component of the collider's entity and of the entity of the
// rigidbody it belongs to, as collision, trigger and tap messages go.
template <class F> void sendTo(Collider& self, F&& call) {
    Entity* targets[2] = {&self.entity(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->entity() != targets[0])
        targets[1] = &rb->entity();
    for (Entity* e : targets) {
        if (!e) continue;
        // Callbacks may add or remove components; walk handles taken beforehand.
        std::vector<Ref<Component>> comps;
        for (const auto& c : e->components())
            comps.emplace_back(c.get());
        for (auto& ref : comps)
            if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*c);
    }
}

} // namespace physics_detail

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& r);
    void removeBody(Rigidbody& r);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);

    // Brings Bullet up to date with the components: placement, shapes, settings and poses.
    void sync(float dt);
    // Before a query between steps: only what code changed since the last sync goes in (poses and
    // shapes; settings wait for the step, no query reads them). Everything, when a body or a
    // collider joined or left since.
    void syncForQuery();
    bool membersChanged = true;
    void teleport(physics_detail::BodyRec& b);
    // A body follows its entity's pose: a kinematic one is moved, a dynamic one teleported where
    // code put it.
    void follow(physics_detail::BodyRec& b);

    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, 4.4 MB
    // written through at start; a scene holds a few hundred pairs at most, and past the pools
    // Bullet takes memory from the heap as it needs it.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_detail::PairFilter filter;
    btVector3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders; // in creation order
    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;
    // Wheels in the order they joined; the vehicles are rebuilt when which body holds which
    // wheel changes. Both stay empty in a world without wheels.
    std::vector<std::unique_ptr<physics_detail::WheelRec>> wheels;
    std::vector<std::unique_ptr<physics_detail::VehicleRec>> vehicles;
    bool wheelsChanged = false;
    // Touching pairs after the last step, and as the last delivery saw them.
    std::vector<physics_detail::Touch> current, delivered;
    float lastDt = Time::fixedDeltaTime;

    void place(physics_detail::ColliderRec& c);
    void unplace(physics_detail::ColliderRec& c);
    void rebuildBody(physics_detail::BodyRec& b);
    void applySettings(physics_detail::BodyRec& b);
    void gatherTouches();
    void sweepFastBodies();
    // Pairs (mover, other, point) that a moved trigger met on its way since the last step.
    struct Met {
        physics_detail::ColliderRec* mover;
        physics_detail::ColliderRec* other;
        btVector3 point;
    };
    std::vector<Met> sweepMovedTriggers();
    void forget(const Collider& c);
    uint64_t steps = 0; // fixed steps taken
    // Hands the wheels' settings to their vehicles (rebuilding those first when needed).
    void syncWheels();
    void dropVehicles();
};

} // namespace rr
