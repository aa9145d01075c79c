/*
 * Simulates wheels as Bullet raycast vehicles, one for each rigidbody that has wheels on or below
 * its entity. Enabling or disabling a wheel only changes the world's list of records and sets
 * wheelsChanged; syncWheels later builds the vehicles and copies every wheel's settings into them.
 * During the step Bullet runs each vehicle as an action, casting a ray per wheel and pushing the
 * chassis. The query methods then read the results through the record's vehicle and index, which
 * hold only until dropVehicles clears them.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/physics/physics_internal.h"

namespace rr {

using namespace physics_detail;

namespace {

// The springs carry whatever the body weighs: no cap of their own.
constexpr float kUnlimitedSuspensionForce = 1e9f;
// Motor torque is divided by the radius, so a radius of zero must never get through.
constexpr float kMinRadius = 1e-3f;

// Finds the ground under a wheel: the nearest solid thing that is not its own body.
struct WheelRaycaster final : btVehicleRaycaster {
    btCollisionWorld* world;
    const btCollisionObject* self;
    WheelRaycaster(btCollisionWorld* w, const btCollisionObject* me) : world(w), self(me) {}

    // Bullet casts from the connection point over the rest length plus the radius, and gets the
    // suspension's length back from the fraction. With a rest length of 0.3 and a radius of 0.4
    // the ray is 0.7 long; a hit at 0.8 is 0.56 away, which leaves a suspension length of 0.16.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* me)
                : ClosestRayResultCallback(a, b), self(me) {}
            // Replaces Bullet's own test of collision groups and masks, so those do not limit what
            // a wheel can stand on. Objects without contact response, such as triggers, are passed
            // through.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self && o->hasContactResponse();
            }
        } cb(from, to, self);
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // Bullet only tests the pointer for null; it drives on its fixed body whatever is hit.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

// A vehicle whose chassis may turn kinematic: then nothing carries or drives it (its mass is
// infinite to Bullet), and its wheels keep their last place on it.
struct WheeledVehicle final : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;
    // updateVehicle divides by the inverse mass to get the chassis mass, so it must not run when
    // that is zero.
    void updateAction(btCollisionWorld*, btScalar step) override {
        if (getRigidBody()->getInvMass() == 0) {
            for (int i = 0; i < getNumWheels(); ++i)
                updateWheelTransform(i, false);
            return;
        }
        updateVehicle(step);
    }
};

// The point where the wheel's suspension is fixed, in the body's frame (origin at its centre of
// mass, unscaled).
btVector3 connectionPoint(const WheelCollider& w, const BodyRec& b) {
    const Entity& body = b.owner->entity();
    // The conjugate undoes the body's turn. For an unturned body at (0, 1, 0) with its centre of
    // mass at (0, -0.2, 0), a wheel at (1, 1, 2) is fixed at (1, 0.2, 2).
    Vec3 local = body.rotation().conjugate() * (w.entity().position() - body.position());
    return toBt(local - b.applied.centerOfMass);
}

// Converts the component's units to Bullet's: a travel of 0.2 becomes 20 cm, a torque of 100 on a
// radius of 0.5 becomes a force of 200, and 30 degrees of steering become about 0.524 radians.
// Negative lengths and spring settings count as zero, and a torque or steering angle that is not
// finite is replaced by zero before it can reach the body.
void applyWheel(const WheelCollider& w, const BodyRec& b, btWheelInfo& wi) {
    float radius = std::max(w.radius, kMinRadius);
    wi.m_chassisConnectionPointCS = connectionPoint(w, b);
    wi.m_wheelsRadius = radius;
    wi.m_suspensionRestLength1 = std::max(w.suspensionDistance, 0.0f);
    wi.m_maxSuspensionTravelCm = std::max(w.suspensionTravel, 0.0f) * 100.0f;
    wi.m_suspensionStiffness = std::max(w.suspensionStiffness, 0.0f);
    wi.m_wheelsDampingCompression = std::max(w.suspensionCompression, 0.0f);
    wi.m_wheelsDampingRelaxation = std::max(w.suspensionRelaxation, 0.0f);
    wi.m_frictionSlip = std::max(w.frictionSlip, 0.0f);
    wi.m_rollInfluence = std::clamp(w.rollInfluence, 0.0f, 1.0f);
    wi.m_maxSuspensionForce = kUnlimitedSuspensionForce;
    wi.m_engineForce = std::isfinite(w.motorTorque) ? w.motorTorque / radius : 0.0f;
    wi.m_steering = std::isfinite(w.steerAngle) ? w.steerAngle * kDegToRad : 0.0f;
}

} // namespace

// --- PhysicsWorld::Impl -------------------------------------------------------------------------

void PhysicsWorld::Impl::addWheel(WheelCollider& w) {
    auto rec = std::make_unique<WheelRec>();
    rec->owner = &w;
    rec->world = this;
    WheelAccess::rec(w) = rec.get();
    // The list holds pointers, so the record keeps its address when the list grows and rec_ stays
    // valid.
    wheels.push_back(std::move(rec));
    wheelsChanged = true;
}

void PhysicsWorld::Impl::removeWheel(WheelCollider& w) {
    WheelRec* rec = WheelAccess::rec(w);
    if (!rec) return;
    // A Bullet vehicle cannot give up a single wheel, and the vehicles keep raw pointers to the
    // records, so all of them go before the record is freed. The rebuilt wheels start again with a
    // rolling angle of zero.
    dropVehicles();
    WheelAccess::rec(w) = nullptr;
    std::erase_if(wheels, [&](const auto& r) { return r.get() == rec; });
    wheelsChanged = true;
}

void PhysicsWorld::Impl::dropVehicles() {
    // Bullet's world keeps raw pointers to its actions, so each vehicle is taken out before it is
    // destroyed.
    for (auto& v : vehicles)
        world.removeAction(v->vehicle.get());
    vehicles.clear();
    for (auto& w : wheels) {
        w->vehicle = nullptr;
        w->index = -1;
    }
    wheelsChanged = true;
}

void PhysicsWorld::Impl::syncWheels() {
    if (wheels.empty()) return;
    // Finds the nearest enabled rigidbody, starting at the wheel's own entity and going up. If
    // that one has no record in this world the wheel gets no body; the search does not go on to a
    // higher one.
    auto bodyOf = [this](const WheelRec& w) -> BodyRec* {
        Rigidbody* rb = nullptr;
        for (const Entity* e = &w.owner->entity(); e && !rb; e = e->parent())
            if (Rigidbody* r = e->getComponent<Rigidbody>(); r && r->isActiveAndEnabled()) rb = r;
        BodyRec* b = rb ? BodyAccess::rec(*rb) : nullptr;
        return b && b->world == this ? b : nullptr;
    };
    // Reparenting a wheel or switching a rigidbody on or off does not set the flag, so each
    // wheel's body is compared with the one its vehicle was built for.
    if (!wheelsChanged)
        for (auto& w : wheels)
            if (bodyOf(*w) != (w->vehicle ? w->vehicle->body : nullptr)) wheelsChanged = true;
    if (wheelsChanged) {
        dropVehicles();
        // Must come after dropVehicles, which sets the flag again; otherwise the vehicles would be
        // rebuilt on every call.
        wheelsChanged = false;
        for (auto& w : wheels) {
            BodyRec* b = bodyOf(*w);
            if (!b) continue;
            auto it =
                std::find_if(vehicles.begin(), vehicles.end(), [&](const auto& v) { return v->body == b; });
            if (it == vehicles.end()) {
                auto v = std::make_unique<VehicleRec>();
                v->body = b;
                v->raycaster = std::make_unique<WheelRaycaster>(&world, b->body.get());
                btRaycastVehicle::btVehicleTuning tuning;
                v->vehicle = std::make_unique<WheeledVehicle>(tuning, b->body.get(), v->raycaster.get());
                v->vehicle->setCoordinateSystem(0, 1, 2);
                world.addAction(v->vehicle.get());
                vehicles.push_back(std::move(v));
                it = vehicles.end() - 1;
            }
            VehicleRec& v = **it;
            // Default tuning will do here, since applyWheel overwrites all of its values below.
            btRaycastVehicle::btVehicleTuning tuning;
            const WheelCollider& wc = *w->owner;
            v.vehicle->addWheel(connectionPoint(wc, *b), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                std::max(wc.suspensionDistance, 0.0f), std::max(wc.radius, kMinRadius),
                                tuning, false);
            w->vehicle = &v;
            w->index = v.vehicle->getNumWheels() - 1;
            v.wheels.push_back(w.get());
        }
        // Starts each wheel at its rest length and places it, so that getWorldPose has a pose to
        // give before the first step.
        for (auto& v : vehicles) {
            v->vehicle->resetSuspension();
            for (int i = 0; i < v->vehicle->getNumWheels(); ++i)
                v->vehicle->updateWheelTransform(i, false);
        }
    }
    // Runs on every call, rebuilt or not, so changes to torque, steering or springs take effect
    // without new vehicles.
    for (auto& v : vehicles) {
        for (WheelRec* w : v->wheels)
            applyWheel(*w->owner, *v->body, v->vehicle->getWheelInfo(w->index));
        // Bullet's vehicle pushes its chassis through impulses, which never wake a sleeping body.
        if (!v->body->applied.kinematic) v->body->body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// --- WheelCollider ------------------------------------------------------------------------------

WheelCollider::WheelCollider() = default;
WheelCollider::WheelCollider(const WheelCollider& other) = default;

WheelCollider::~WheelCollider() {
    // The scene's teardown destroys components without disabling them first.
    if (rec_.value) rec_.value->world->removeWheel(*this);
}

void WheelCollider::describe(Describe<WheelCollider>& d) {
    d.field("radius", &WheelCollider::radius);
    d.field("suspensionDistance", &WheelCollider::suspensionDistance);
    d.field("suspensionTravel", &WheelCollider::suspensionTravel);
    d.field("suspensionStiffness", &WheelCollider::suspensionStiffness);
    d.field("suspensionCompression", &WheelCollider::suspensionCompression);
    d.field("suspensionRelaxation", &WheelCollider::suspensionRelaxation);
    d.field("frictionSlip", &WheelCollider::frictionSlip);
    d.field("rollInfluence", &WheelCollider::rollInfluence);
    d.field("motorTorque", &WheelCollider::motorTorque);
    d.field("steerAngle", &WheelCollider::steerAngle);
}
RR_REGISTER_COMPONENT(WheelCollider)

void WheelCollider::validate(std::vector<std::string>& problems) const {
    // Written as a negation so that NaN is reported too.
    if (!(radius > 0)) problems.push_back("radius must be above 0");
    if (suspensionDistance < 0) problems.push_back("suspensionDistance must not be negative");
}

void WheelCollider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current(); w && !rec_.value) w->impl().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (rec_.value) rec_.value->world->removeWheel(*this);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const WheelRec* r = rec_.value;
    // With no vehicle the wheel is shown hanging at its rest length below its entity, steered but
    // not rolled.
    if (!r || !r->vehicle) {
        position = entity().position() - entity().rotation() * Vec3{0, std::max(suspensionDistance, 0.0f), 0};
        rotation = entity().rotation() * Quat::angleAxis(steerAngle, Vec3{0, 1, 0});
        return;
    }
    const btWheelInfo& wi = r->vehicle->vehicle->getWheelInfo(r->index);
    position = fromBt(wi.m_worldTransform.getOrigin());
    // The body's turn, then the steering about its up axis, then the rolling about the axle.
    Quat body = r->vehicle->body->owner->entity().rotation();
    // The wheel entity's own turn relative to the body plays no part here, unlike in the case
    // without a vehicle.
    rotation = body * Quat::angleAxis(wi.m_steering / kDegToRad, Vec3{0, 1, 0}) *
               Quat::angleAxis(wi.m_rotation / kDegToRad, Vec3{1, 0, 0});
}

// Tells what the last step found. Placing a wheel clears Bullet's contact flag, so this is false
// after a rebuild until the next step, and also while the body is kinematic.
bool WheelCollider::isGrounded() const {
    const WheelRec* r = rec_.value;
    return r && r->vehicle && r->vehicle->vehicle->getWheelInfo(r->index).m_raycastInfo.m_isInContact;
}

bool WheelCollider::getGroundHit(Vec3& point, Vec3& normal) const {
    if (!isGrounded()) return false;
    const btWheelInfo& wi = rec_.value->vehicle->vehicle->getWheelInfo(rec_.value->index);
    point = fromBt(wi.m_raycastInfo.m_contactPointWS);
    normal = fromBt(wi.m_raycastInfo.m_contactNormalWS);
    return true;
}

float WheelCollider::skid() const {
    if (!isGrounded()) return 0;
    const btWheelInfo& wi = rec_.value->vehicle->vehicle->getWheelInfo(rec_.value->index);
    // Bullet's figure is 1 at full grip and falls as the tyre slides, so 0.7 there gives a skid of
    // 0.3.
    return std::clamp(1.0f - static_cast<float>(wi.m_skidInfo), 0.0f, 1.0f);
}

} // namespace rr
