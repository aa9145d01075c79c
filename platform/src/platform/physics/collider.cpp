/*
 * Registers colliders with the physics world while they are enabled, and names their fields for
 * description. A set rec_ marks a registered collider and leads to the world that holds it, so
 * removal goes to that world even if another is current by then.
 */
#include "platform/physics/collider.h"

#include "platform/core/entity.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace rr {

namespace {
uint64_t g_nextOrder = 1;
} // namespace

Collider::Collider() : order_(g_nextOrder++) {}

// A copy is a collider of its own: it comes later in the event order and joins the world itself.
Collider::Collider(const Collider& other)
    : Component(other), center(other.center), trigger_(other.trigger_), order_(g_nextOrder++) {}

Collider::~Collider() {
    // The scene's teardown destroys components without disabling them first.
    if (rec_.value) rec_.value->world->removeCollider(*this);
}

// The search starts at the collider's own entity and goes upwards. A disabled body is passed over,
// so an enabled one further up can be the answer.
Rigidbody* Collider::attachedRigidbody() const {
    for (Entity* e = &entity(); e; e = e->parent())
        if (Rigidbody* r = e->getComponent<Rigidbody>(); r && r->isActiveAndEnabled()) return r;
    return nullptr;
}

// Without a current world the collider stays unregistered; the check of rec_ prevents a second
// registration.
void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current(); w && !rec_.value) w->impl().addCollider(*this);
}

void Collider::onDisable() {
    if (rec_.value) rec_.value->world->removeCollider(*this);
}

// The members belong to Collider while T is the derived type, so the field types are spelled out.
template <class T> void Collider::describeCommon(Describe<T>& d) {
    d.template field<bool>("isTrigger", &Collider::trigger_);
    d.template field<Vec3>("center", &Collider::center);
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    describeCommon(d);
    d.field("size", &BoxCollider::size);
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    describeCommon(d);
    d.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    describeCommon(d);
    d.field("radius", &CapsuleCollider::radius);
    d.field("height", &CapsuleCollider::height);
    d.field("direction", &CapsuleCollider::direction);
}

RR_REGISTER_COMPONENT(BoxCollider)
RR_REGISTER_COMPONENT(SphereCollider)
RR_REGISTER_COMPONENT(CapsuleCollider)

} // namespace rr
