/*
 * Keeps a body in the current PhysicsWorld while the component is enabled, and turns calls from
 * game code into changes on its Bullet body. onEnable hands the component to the world, and the
 * other methods then reach Bullet through the record in rec_. Without a record, velocities read as
 * zero and changes to them are dropped. Poses live on the entity instead, so they can be read and
 * set with no world at all.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/entity.h"
#include "platform/physics/physics_internal.h"

namespace rr {

using physics_detail::fromBt;
using physics_detail::toBt;

Rigidbody::Rigidbody() = default;
Rigidbody::Rigidbody(const Rigidbody& other) = default;

Rigidbody::~Rigidbody() {
    // The scene's teardown destroys components without disabling them first.
    if (rec_.value) rec_.value->world->removeBody(*this);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass);
    d.field("useGravity", &Rigidbody::useGravity);
    d.field("isKinematic", &Rigidbody::kinematic_);
    d.field("drag", &Rigidbody::drag);
    d.field("angularDrag", &Rigidbody::angularDrag);
    d.field("freezeRotation", &Rigidbody::freezeRotation);
    d.field("centerOfMass", &Rigidbody::centerOfMass);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current(); w && !rec_.value) w->impl().addBody(*this);
}

void Rigidbody::onDisable() {
    if (rec_.value) rec_.value->world->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return rec_.value ? fromBt(rec_.value->body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!rec_.value) return;
    // Set even while kinematic: a switch to dynamic before the next step keeps it.
    rec_.value->body->setLinearVelocity(toBt(v));
    rec_.value->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return rec_.value ? fromBt(rec_.value->body->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (!rec_.value || freezeRotation) return;
    rec_.value->body->setAngularVelocity(toBt(v));
    rec_.value->body->activate(true);
}

Vec3 Rigidbody::position() const {
    return entity().position();
}
Quat Rigidbody::rotation() const {
    return entity().rotation();
}

// teleport() is given the record but not the pose, so the entity must already hold the new
// position when it is called.
void Rigidbody::setPosition(Vec3 p) {
    entity().setPosition(p);
    if (rec_.value) rec_.value->world->teleport(*rec_.value);
}

void Rigidbody::setRotation(Quat q) {
    entity().setRotation(q);
    if (rec_.value) rec_.value->world->teleport(*rec_.value);
}

// Force and Acceleration only add to sums on the record, so several calls add up and the velocity
// does not change here. Impulse and VelocityChange act at once: an impulse of 10 on a mass of 2
// adds 5 to the velocity. The floor under the mass keeps a mass of zero from dividing by zero.
void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    physics_detail::BodyRec* b = rec_.value;
    if (!b || kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        b->force += toBt(f);
        break;
    case ForceMode::Acceleration:
        b->acceleration += toBt(f);
        break;
    case ForceMode::Impulse:
        setVelocity(velocity() + f / std::max(mass, 1e-6f));
        break;
    case ForceMode::VelocityChange:
        setVelocity(velocity() + f);
        break;
    }
    wake();
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    physics_detail::BodyRec* b = rec_.value;
    if (!b || kinematic_ || freezeRotation) return;
    switch (mode) {
    case ForceMode::Force:
        b->torque += toBt(t);
        break;
    case ForceMode::Acceleration:
        b->angularAcceleration += toBt(t);
        break;
    case ForceMode::Impulse:
        // Bullet scales this by the inverse inertia held in its own body, so unlike a linear
        // impulse it does not read the mass field at the time of the call.
        b->body->applyTorqueImpulse(toBt(t));
        break;
    case ForceMode::VelocityChange:
        setAngularVelocity(angularVelocity() + t);
        break;
    }
    wake();
}

void Rigidbody::wake() {
    if (rec_.value && !kinematic_) rec_.value->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    return rec_.value && rec_.value->body->getActivationState() == ISLAND_SLEEPING;
}

RR_REGISTER_COMPONENT(Rigidbody)

} // namespace rr
