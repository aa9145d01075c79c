#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/physics_internal.h"

namespace rr {

using namespace physics_detail;

namespace {

// The world the main loop steps, for components that reach it without their loop.
struct CurrentWorld {
    PhysicsWorld* world = nullptr;
};
PhysicsWorld*& currentWorld() {
    return Engine::current().part<CurrentWorld>().world;
}

// Non-trigger colliders closer than this count as touching, so a resting contact that jitters by
// a millimetre does not flicker between enter and exit.
constexpr float kContactOffset = 0.01f;
// Bullet multiplies the two sides' friction; this gives the usual 0.6 for any pair.
constexpr float kFriction = 0.7745967f;
// Below this an edge would vanish inside Bullet's collision margin.
constexpr float kMinExtent = 1e-3f;
constexpr float kMinMass = 1e-6f;

Vec3 absv(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

btTransform toTransform(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

// The frame Bullet moves a body in: its entity's pose with the origin at the centre of mass.
btTransform bodyFrame(const BodyRec& b) {
    const Entity& e = b.owner->entity();
    Quat q = e.rotation();
    return toTransform(e.position() + q * b.applied.centerOfMass, q);
}

btTransform colliderWorldPose(const Collider& c) {
    const Entity& e = c.entity();
    return toTransform(e.transformPoint(c.center), e.rotation());
}

// A point of `e`'s local frame seen from `top` (an ancestor), rotated but not moved into the
// world. Built from local poses only, so a part's pose in its body stays exactly the same from
// step to step however the body turns.
Quat rotationBelow(const Entity* e, const Entity* top) {
    return e == top ? Quat::identity() : rotationBelow(e->parent(), top) * e->localRotation();
}
Vec3 pointBelow(const Entity* e, const Entity* top, Vec3 p) {
    if (e == top) return scale(top->lossyScale(), p);
    return pointBelow(e->parent(), top, e->localPosition()) +
           rotationBelow(e, top) * scale(e->lossyScale(), p);
}

ColliderStamp stampOf(const ColliderRec& c) {
    const Collider& col = *c.owner;
    ColliderStamp s;
    s.pose = col.entity().poseVersion();
    s.center = col.center;
    s.trigger = col.isTrigger();
    switch (c.kind) {
    case ColliderKind::Box:
        s.shape = static_cast<const BoxCollider&>(col).size;
        break;
    case ColliderKind::Sphere:
        s.shape = {static_cast<const SphereCollider&>(col).radius, 0, 0};
        break;
    case ColliderKind::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(col);
        s.shape = {cap.radius, cap.height, static_cast<float>(cap.direction)};
        break;
    }
    }
    return s;
}

ColliderKind kindOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return ColliderKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderKind::Capsule;
    return ColliderKind::Box;
}

btTransform partPose(const ColliderRec& c, const BodyRec& b) {
    const Entity* top = &b.owner->entity();
    const Entity* e = &c.owner->entity();
    Vec3 p = pointBelow(e, top, c.owner->center) - b.applied.centerOfMass;
    return toTransform(p, rotationBelow(e, top).normalized());
}

ShapeKey shapeKeyOf(const Collider& c) {
    Vec3 s = absv(c.entity().lossyScale());
    ShapeKey k;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        Vec3 h = absv(scale(box->size, s)) * 0.5f;
        k.kind = 0;
        k.dims = btVector3(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        k.kind = 1;
        k.dims = btVector3(std::max(std::fabs(sphere->radius) * std::max({s.x, s.y, s.z}), kMinExtent), 0, 0);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        int axis = std::clamp(cap->direction, 0, 2);
        float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(std::fabs(cap->radius) * across, kMinExtent);
        float h = std::max(std::fabs(cap->height) * along, 2 * r);
        k.kind = 2 + axis;
        k.dims = btVector3(r, h - 2 * r, 0);
    }
    return k;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& k) {
    switch (k.kind) {
    case 0: {
        auto box = std::make_unique<btBoxShape>(k.dims);
        // The margin lies inside the box; a thin box needs a thinner one.
        box->setMargin(std::min(btScalar(0.04), k.dims[k.dims.minAxis()] * 0.2f));
        return box;
    }
    case 1:
        return std::make_unique<btSphereShape>(k.dims.x());
    case 2:
        return std::make_unique<btCapsuleShapeX>(k.dims.x(), k.dims.y());
    case 3:
        return std::make_unique<btCapsuleShape>(k.dims.x(), k.dims.y());
    case 4:
        return std::make_unique<btCapsuleShapeZ>(k.dims.x(), k.dims.y());
    default:
        return std::make_unique<btSphereShape>(kMinExtent);
    }
}

// What the pair rules need to know of one Bullet object (or of one collider).
struct Side {
    const BodyRec* body;
    bool trigger;
};

Side sideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kTagBody) return {static_cast<const BodyRec*>(o->getUserPointer()), false};
    auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
    return {c->body, c->trigger};
}

// Whether two sides produce events: parts of one body never do; a trigger needs a body on either
// side; a contact needs a dynamic body on either side.
bool eligible(Side a, Side b) {
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return (a.body && !a.body->applied.kinematic) || (b.body && !b.body->applied.kinematic);
}

// The collider behind a contact or ray hit: a body's compound names its child by index.
ColliderRec* colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kTagBody) {
        auto* b = static_cast<BodyRec*>(o->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size())) return b->parts[childIndex];
        return b->parts.size() == 1 ? b->parts[0] : nullptr;
    }
    return static_cast<ColliderRec*>(o->getUserPointer());
}

btVector3 velocityAt(const ColliderRec& c, const btVector3& point) {
    if (!c.body) return btVector3(0, 0, 0);
    const BodyRec& b = *c.body;
    // A kinematic body's velocity comes from how far its entity moved in this step.
    btVector3 v = b.applied.kinematic ? b.body->getLinearVelocity() : b.stepVelocity;
    btVector3 w = b.applied.kinematic ? b.body->getAngularVelocity() : b.stepAngularVelocity;
    return v + w.cross(point - b.stepFrame.getOrigin());
}

BodySettings settingsOf(const Rigidbody& r) {
    BodySettings s;
    s.kinematic = r.isKinematic();
    s.mass = std::max(r.mass, kMinMass);
    s.gravity = r.useGravity;
    s.drag = std::max(r.drag, 0.0f);
    s.angularDrag = std::max(r.angularDrag, 0.0f);
    s.freezeRotation = r.freezeRotation;
    s.centerOfMass = r.centerOfMass;
    return s;
}

// Bullet damps by (1 - d)^dt per step; this d makes that 1 / (1 + drag * dt).
btScalar dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// The first solid thing a swept body runs into, ignoring itself and whatever it moves away from.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    SweepCallback(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    int childIndex = -1;
    btVector3 normal{0, 0, 0};
    bool hitTriggers = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers || !sideOf(o).trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return eligible(sideOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                    sideOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
}

// --- Impl ---------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(gravity);
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world: cut them loose, then let Bullet go.
    dropVehicles();
    for (auto& w : wheels)
        WheelAccess::rec(*w->owner) = nullptr;
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        ColliderAccess::rec(*c->owner) = nullptr;
    }
    for (auto& b : bodies) {
        world.removeRigidBody(b->body.get());
        BodyAccess::rec(*b->owner) = nullptr;
    }
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->owner = &c;
    rec->kind = kindOf(c);
    rec->world = this;
    membersChanged = true;
    rec->tested = colliderWorldPose(c);
    rec->testedBefore = steps;
    ColliderAccess::rec(c) = rec.get();
    auto at =
        std::upper_bound(colliders.begin(), colliders.end(), c.creationOrder(),
                         [](uint64_t order, const auto& r) { return order < r->owner->creationOrder(); });
    colliders.insert(at, std::move(rec));
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderRec* rec = ColliderAccess::rec(c);
    if (!rec) return;
    membersChanged = true;
    unplace(*rec);
    forget(c);
    ColliderAccess::rec(c) = nullptr;
    std::erase_if(colliders, [&](const auto& r) { return r.get() == rec; });
}

void PhysicsWorld::Impl::addBody(Rigidbody& r) {
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.owner = &r;
    b.world = this;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
    info.m_friction = kFriction;
    b.body = std::make_unique<btRigidBody>(info);
    // Bullet's default lets a body sliding at 0.8 m/s fall asleep; only near-rest should.
    b.body->setSleepingThresholds(0.1f, 0.1f);
    b.body->setUserIndex(kTagBody);
    b.body->setUserPointer(&b);
    BodyAccess::rec(r) = &b;
    membersChanged = true;
    bodies.push_back(std::move(rec));
    rebuildBody(b);
}

void PhysicsWorld::Impl::removeBody(Rigidbody& r) {
    BodyRec* b = BodyAccess::rec(r);
    if (!b) return;
    membersChanged = true;
    if (std::any_of(vehicles.begin(), vehicles.end(), [&](const auto& v) { return v->body == b; }))
        dropVehicles();
    world.removeRigidBody(b->body.get());
    // Its colliders wait to be placed again, as static ones or in another body.
    for (ColliderRec* p : b->parts) {
        p->place = Place::None;
        p->body = nullptr;
    }
    for (ColliderRec* f : b->followers) {
        world.removeCollisionObject(f->object.get());
        f->object.reset();
        f->place = Place::None;
        f->body = nullptr;
    }
    BodyAccess::rec(r) = nullptr;
    std::erase_if(bodies, [&](const auto& rec) { return rec.get() == b; });
}

void PhysicsWorld::Impl::forget(const Collider& c) {
    auto involves = [&](const Touch& t) { return t.a == &c || t.b == &c; };
    std::erase_if(current, involves);
    std::erase_if(delivered, involves);
}

void PhysicsWorld::Impl::unplace(ColliderRec& c) {
    switch (c.place) {
    case Place::None:
        break;
    case Place::Static:
    case Place::Follower:
        world.removeCollisionObject(c.object.get());
        c.object.reset();
        if (c.body) std::erase(c.body->followers, &c);
        break;
    case Place::Part:
        std::erase(c.body->parts, &c);
        // At once, so the compound never holds a shape that is about to go.
        rebuildBody(*c.body);
        break;
    }
    c.place = Place::None;
    c.body = nullptr;
}

void PhysicsWorld::Impl::place(ColliderRec& c) {
    Collider& col = *c.owner;
    Rigidbody* rb = col.attachedRigidbody();
    BodyRec* body = rb ? BodyAccess::rec(*rb) : nullptr;
    if (body && body->world != this) body = nullptr;
    bool trigger = col.isTrigger();
    Place want = body ? (trigger ? Place::Follower : Place::Part) : Place::Static;
    ShapeKey key = shapeKeyOf(col);
    bool reshape = !c.shape || !(key == c.key);

    if (want == c.place && body == c.body && trigger == c.trigger && !reshape) {
        if (c.place == Place::Part) {
            btTransform local = partPose(c, *body);
            if (!(local == c.local)) {
                c.local = local;
                auto it = std::find(body->parts.begin(), body->parts.end(), &c);
                body->compound->updateChildTransform(static_cast<int>(it - body->parts.begin()), local);
            }
        } else {
            c.object->setWorldTransform(colliderWorldPose(col));
        }
        return;
    }

    unplace(c);
    if (reshape) {
        c.shape = makeShape(key);
        c.key = key;
    }
    c.trigger = trigger;
    c.body = body;
    c.place = want;
    if (want == Place::Part) {
        auto at = std::upper_bound(
            body->parts.begin(), body->parts.end(), col.creationOrder(),
            [](uint64_t order, const ColliderRec* p) { return order < p->owner->creationOrder(); });
        body->parts.insert(at, &c);
        rebuildBody(*body);
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(kTagCollider);
    c.object->setUserPointer(&c);
    c.object->setFriction(kFriction);
    int flags = want == Place::Follower ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // A follower must stay awake to notice what a sleeping body drifts into.
    if (want == Place::Follower) c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.object->setWorldTransform(colliderWorldPose(col));
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (want == Place::Follower) body->followers.push_back(&c);
}

void PhysicsWorld::Impl::rebuildBody(BodyRec& b) {
    btRigidBody& body = *b.body;
    if (body.isInWorld()) world.removeRigidBody(&body);
    b.applied = settingsOf(*b.owner);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (ColliderRec* p : b.parts) {
        p->local = partPose(*p, b);
        compound->addChildShape(p->local, p->shape.get());
    }
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    applySettings(b);

    // A body moving more than half its thickness in a step could pass through a thin obstacle.
    b.sweepThreshold = b.sweepRadius = 0;
    if (!b.parts.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        btScalar smallest = std::max(ext[ext.minAxis()], btScalar(kMinExtent));
        b.sweepThreshold = smallest * 0.5f;
        b.sweepRadius = smallest * 0.4f;
        b.sweepCenter = (lo + hi) * 0.5f;
    }

    btTransform frame = bodyFrame(b);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    b.lastPosition = b.owner->entity().position();
    b.lastRotation = b.owner->entity().rotation();
    world.addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody hands out the world's gravity; settle it afterwards.
    body.setGravity(b.applied.gravity ? gravity : btVector3(0, 0, 0));
    if (!b.applied.kinematic) body.activate(true);
}

void PhysicsWorld::Impl::applySettings(BodyRec& b) {
    btRigidBody& body = *b.body;
    const BodySettings& s = b.applied;
    if (s.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(s.mass, inertia);
        // A body without shapes still turns, like a small ball.
        if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * s.mass);
        body.setMassProps(s.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    body.setDamping(dampingFor(s.drag, lastDt), dampingFor(s.angularDrag, lastDt));
    b.dampingStep = lastDt;
    body.setAngularFactor(s.freezeRotation ? 0 : 1);
    if (s.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    int flags = body.getFlags();
    body.setFlags(s.gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(s.gravity ? gravity : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::teleport(BodyRec& b) {
    btTransform frame = bodyFrame(b);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.lastPosition = b.owner->entity().position();
    b.lastRotation = b.owner->entity().rotation();
    if (!b.applied.kinematic) b.body->activate(true);
}

void PhysicsWorld::Impl::follow(BodyRec& b) {
    const Entity& e = b.owner->entity();
    if (b.applied.kinematic) {
        // Only the world transform: Bullet derives the kinematic velocity from the move.
        b.body->setWorldTransform(bodyFrame(b));
        b.lastPosition = e.position();
        b.lastRotation = e.rotation();
    } else if (!(e.position() == b.lastPosition) || !(e.rotation() == b.lastRotation)) {
        teleport(b);
    }
}

void PhysicsWorld::Impl::sync(float dt) {
    if (dt > 0) lastDt = dt;
    for (auto& b : bodies) {
        BodySettings s = settingsOf(*b->owner);
        if (s.kinematic != b->applied.kinematic || !(s.centerOfMass == b->applied.centerOfMass)) {
            rebuildBody(*b);
        } else if (!(s == b->applied) || b->dampingStep != lastDt) {
            b->applied = s;
            applySettings(*b);
        }
    }
    // Placing never adds or removes records, only moves them between places.
    for (auto& c : colliders) {
        c->placed = stampOf(*c);
        c->stamped = true;
        place(*c);
    }
    for (auto& b : bodies) {
        b->pose = b->owner->entity().poseVersion();
        b->aabbStale = false;
        follow(*b);
    }
    syncWheels();
    membersChanged = false;
}

void PhysicsWorld::Impl::syncForQuery() {
    if (membersChanged) {
        sync(0);
        world.updateAabbs();
        return;
    }
    for (auto& c : colliders) {
        ColliderStamp s = stampOf(*c);
        if (c->stamped && s == c->placed) continue;
        c->placed = s;
        c->stamped = true;
        place(*c);
        if (c->object)
            world.updateSingleAabb(c->object.get());
        else if (c->body)
            c->body->aabbStale = true;
    }
    for (auto& b : bodies) {
        uint64_t pose = b->owner->entity().poseVersion();
        if (pose != b->pose) {
            b->pose = pose;
            follow(*b);
            b->aabbStale = true;
        }
        if (b->aabbStale) world.updateSingleAabb(b->body.get());
        b->aabbStale = false;
    }
}

// Bullet sweeps only convex bodies and ours are compounds: a fast body that ran into something
// within the step is set back to where it met it, keeping its velocity, and the next step's
// contact stops it there.
void PhysicsWorld::Impl::sweepFastBodies() {
    for (auto& b : bodies) {
        if (b->applied.kinematic || b->sweepThreshold <= 0) continue;
        btRigidBody& body = *b->body;
        btTransform end = body.getWorldTransform();
        btVector3 from = b->stepFrame * b->sweepCenter;
        btVector3 to = end * b->sweepCenter;
        if ((to - from).length2() <= b->sweepThreshold * b->sweepThreshold) continue;
        btSphereShape probe(b->sweepRadius);
        SweepCallback hit(&body, from, to);
        world.convexSweepTest(&probe, btTransform(end.getBasis(), from), btTransform(end.getBasis(), to),
                              hit);
        if (!hit.hasHit() || hit.m_closestHitFraction >= 1) continue;
        end.setOrigin(end.getOrigin() + (from.lerp(to, hit.m_closestHitFraction) - to));
        body.setWorldTransform(end);
        body.setInterpolationWorldTransform(end);
    }
}

void PhysicsWorld::Impl::gatherTouches() {
    std::map<std::tuple<uint64_t, uint64_t, bool>, Touch> found;
    auto add = [&](ColliderRec* c0, ColliderRec* c1, const btVector3& point, const btVector3& normal) {
        bool trigger = c0->trigger || c1->trigger;
        bool swap = c1->owner->creationOrder() < c0->owner->creationOrder();
        ColliderRec* a = swap ? c1 : c0;
        ColliderRec* b = swap ? c0 : c1;
        auto [it, fresh] = found.try_emplace({a->owner->creationOrder(), b->owner->creationOrder(), trigger});
        Touch& t = it->second;
        if (fresh) {
            t.a = a->owner;
            t.b = b->owner;
            t.orderA = a->owner->creationOrder();
            t.orderB = b->owner->creationOrder();
            t.trigger = trigger;
            t.relativeVelocity = fromBt(velocityAt(*b, point) - velocityAt(*a, point));
        }
        t.points.push_back({fromBt(point), fromBt(swap ? -normal : normal)});
    };
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0, n = m->getNumContacts(); j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* c0 = colliderOf(m->getBody0(), p.m_index0);
            ColliderRec* c1 = colliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            if (!eligible({c0->body, c0->trigger}, {c1->body, c1->trigger})) continue;
            // Bullet's normal points from body1 towards body0.
            add(c0, c1, (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f, p.m_normalWorldOnB);
        }
    }
    // What a moved trigger met on its way counts only where the step's own test found nothing.
    for (const Met& m : sweepMovedTriggers()) {
        // By value: std::minmax of two temporaries would hand back references to them.
        const uint64_t x = m.mover->owner->creationOrder(), y = m.other->owner->creationOrder();
        if (found.count({std::min(x, y), std::max(x, y), true})) continue;
        add(m.mover, m.other, m.point, btVector3(0, 0, 0));
    }
    current.clear();
    for (auto& [key, t] : found)
        current.push_back(std::move(t));
}

namespace {

// The colliders a probe overlaps, each once, as the pair rules allow.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    Side self;
    std::vector<std::pair<ColliderRec*, btVector3>> met;
    OverlapCallback(const btCollisionObject* p, Side s) : probe(p), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != probe && eligible(self, sideOf(o));
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (p.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* c = colliderOf(other, probeFirst ? index1 : index0);
        if (!c || !eligible(self, {c->body, c->trigger})) return 0;
        for (const auto& m : met)
            if (m.first == c) return 0;
        met.emplace_back(c, (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        return 0;
    }
};

// Whether the broadphase holds any collider a probe could meet inside a box: where none is, no
// contact test inside it finds anything.
struct AnyEligible : btBroadphaseAabbCallback {
    const btCollisionObject* probe;
    Side self;
    bool any = false;
    AnyEligible(const btCollisionObject* p, Side s) : probe(p), self(s) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o != probe && eligible(self, sideOf(o))) any = true;
        return true;
    }
};

// The radius of the largest ball inside a shape: the spacing at which its path is sampled.
btScalar innerRadius(const ShapeKey& k) {
    if (k.kind == 0) return k.dims[k.dims.minAxis()];
    return k.dims.x();
}

// Further than this between two steps is a move by code (a teleport), not a path.
constexpr btScalar kLongestSweep = 5;

} // namespace

// A trigger of a kinematic body (a bullet) is moved by code in frames, and between two steps it
// may pass wholly through something, or leave the place where it was cloned overlapping it before
// any test. Its path since the last step is tested at poses no further apart than its own inner
// radius, from where it was then (or was enabled) up to, not including, where it is now.
std::vector<PhysicsWorld::Impl::Met> PhysicsWorld::Impl::sweepMovedTriggers() {
    std::vector<Met> out;
    for (auto& c : colliders) {
        bool sweeps = c->place == Place::Follower && c->body && c->body->applied.kinematic;
        if (!sweeps) continue;
        btTransform now = c->object->getWorldTransform();
        btTransform from = c->tested;
        bool fresh = c->testedBefore == steps;
        c->tested = now;
        c->testedBefore = steps + 1;
        if (!fresh) continue;
        btScalar spacing = std::max(innerRadius(c->key), btScalar(kMinExtent));
        btScalar travel = (now.getOrigin() - from.getOrigin()).length();
        if (travel <= spacing * 0.5f || travel > kLongestSweep) continue;
        int samples = static_cast<int>(std::ceil(travel / spacing));
        auto sample = [&](int i) {
            btScalar t = btScalar(i) / samples;
            return btTransform(i == 0 ? from.getBasis() : now.getBasis(),
                               from.getOrigin().lerp(now.getOrigin(), t));
        };
        // Most of a bullet's path is open air: one look over the box around all the poses (each
        // test looks only inside its pose's box) spares the tests where nothing is.
        const btCollisionShape* shape = c->object->getCollisionShape();
        btVector3 lo, hi;
        shape->getAabb(sample(0), lo, hi);
        for (int i = 1; i < samples; ++i) {
            btVector3 l, h;
            shape->getAabb(sample(i), l, h);
            lo.setMin(l);
            hi.setMax(h);
        }
        AnyEligible near(c->object.get(), {c->body, true});
        broadphase.aabbTest(lo, hi, near);
        if (!near.any) continue;
        OverlapCallback cb(c->object.get(), {c->body, true});
        for (int i = 0; i < samples; ++i) {
            c->object->setWorldTransform(sample(i));
            world.contactTest(c->object.get(), cb);
        }
        c->object->setWorldTransform(now);
        for (auto& [other, point] : cb.met)
            if (other != c.get()) out.push_back({c.get(), other, point});
    }
    return out;
}

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    if (currentWorld() == this) currentWorld() = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    return currentWorld();
}
void PhysicsWorld::setCurrent(PhysicsWorld* world) {
    currentWorld() = world;
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(impl_->gravity);
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = toBt(g);
    impl_->world.setGravity(impl_->gravity);
    // Bullet only updates awake bodies; sleeping ones must feel it too when they wake.
    for (auto& b : impl_->bodies)
        if (b->applied.gravity && !b->applied.kinematic) b->body->setGravity(impl_->gravity);
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0) return;
    Impl& w = *impl_;
    w.sync(dt);
    for (auto& b : w.bodies) {
        btRigidBody& body = *b->body;
        if (!b->applied.kinematic) {
            btVector3 force = b->force + b->acceleration * b->applied.mass;
            if (!force.isZero()) body.applyCentralForce(force);
            if (!b->torque.isZero()) body.applyTorque(b->torque);
            if (!b->angularAcceleration.isZero())
                body.setAngularVelocity(body.getAngularVelocity() +
                                        b->angularAcceleration * dt * body.getAngularFactor());
            if (!force.isZero() || !b->torque.isZero() || !b->angularAcceleration.isZero())
                body.activate(true);
        }
        b->force = b->torque = b->acceleration = b->angularAcceleration = btVector3(0, 0, 0);
        b->stepVelocity = body.getLinearVelocity();
        b->stepAngularVelocity = body.getAngularVelocity();
        b->stepFrame = body.getWorldTransform();
    }

    w.world.stepSimulation(dt, 0);
    w.sweepFastBodies();

    // Sleeping bodies too: one may have fallen asleep after moving in this very step.
    for (auto& b : w.bodies) {
        if (b->applied.kinematic) continue;
        const btTransform& t = b->body->getWorldTransform();
        Quat q = fromBt(t.getRotation());
        Entity& e = b->owner->entity();
        e.setPosition(fromBt(t.getOrigin()) - q * b->applied.centerOfMass);
        e.setRotation(q);
        // Read back through the hierarchy, so the next step sees exactly this as "not moved".
        b->lastPosition = e.position();
        b->lastRotation = e.rotation();
        // Its parts moved with it inside Bullet: a query has nothing of theirs to place again.
        b->pose = e.poseVersion();
        for (ColliderRec* p : b->parts)
            p->placed.pose = p->owner->entity().poseVersion();
    }
    w.gatherTouches();
    ++w.steps;
}

void PhysicsWorld::deliverEvents() {
    Impl& w = *impl_;
    enum class Kind { Exit, Enter, Trigger };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        std::vector<ContactPoint> points;
        Vec3 relativeVelocity;
    };
    std::vector<Event> exits, enters;
    // Both lists are sorted by creation order; walk them side by side.
    auto old = w.delivered.begin();
    auto now = w.current.begin();
    while (old != w.delivered.end() || now != w.current.end()) {
        if (now == w.current.end() || (old != w.delivered.end() && *old < *now)) {
            if (!old->trigger) exits.push_back({Kind::Exit, old->a, old->b, {}, {}});
            ++old;
        } else if (old == w.delivered.end() || *now < *old) {
            enters.push_back({now->trigger ? Kind::Trigger : Kind::Enter, now->a, now->b, now->points,
                              now->relativeVelocity});
            ++now;
        } else {
            ++old;
            ++now;
        }
    }
    w.delivered = w.current;

    auto deliver = [](Event& ev) {
        Collider* a = ev.a.get();
        Collider* b = ev.b.get();
        // A collider that left the world since the step (disabled, removed) takes no more events.
        if (!a || !b || !ColliderAccess::rec(*a) || !ColliderAccess::rec(*b)) return;
        if (ev.kind == Kind::Trigger) {
            sendTo(*a, [&](Component& c) { c.onTriggerEnter(*b); });
            if (ev.a.get() && ev.b.get()) sendTo(*b, [&](Component& c) { c.onTriggerEnter(*a); });
            return;
        }
        Collision toA{b, &b->entity(), ev.points, ev.relativeVelocity};
        Collision toB{a, &a->entity(), ev.points, -ev.relativeVelocity};
        for (auto& p : toB.contacts)
            p.normal = -p.normal;
        bool enter = ev.kind == Kind::Enter;
        sendTo(*a, [&](Component& c) { enter ? c.onCollisionEnter(toA) : c.onCollisionExit(toA); });
        if (ev.a.get() && ev.b.get())
            sendTo(*b, [&](Component& c) { enter ? c.onCollisionEnter(toB) : c.onCollisionExit(toB); });
    };
    for (auto& ev : exits)
        deliver(ev);
    for (auto& ev : enters)
        deliver(ev);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
    Vec3 dir = direction.normalized();
    if (!(maxDistance > 0) || dir.lengthSquared() == 0) return false;
    Impl& w = *impl_;
    w.syncForQuery();
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * maxDistance);
    RayCallback cb;
    cb.hitTriggers = hitTriggers;
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderRec* c = colliderOf(cb.m_collisionObject, cb.childIndex);
    if (!c) return false;
    hit.collider = c->owner;
    hit.entity = &c->owner->entity();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = fromBt(cb.normal).normalized();
    return true;
}

} // namespace rr
