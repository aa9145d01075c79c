#pragma once
// Colliders: the shapes of the physics world. A collider on an entity with a Rigidbody (or below
// one) is part of that body; one without is a static obstacle that follows its entity when code
// moves it. Fields changed by code take effect at the next step (or ray cast).
//
// Events, delivered by PhysicsWorld::deliverEvents to every enabled component of each collider's
// entity and of its attached rigidbody's entity when that is another entity:
//   onCollisionEnter / onCollisionExit  two non-trigger colliders begin / stop touching, at least
//       one of them on a dynamic (non-kinematic) body. The Collision names the other collider;
//       its contact normals point towards the receiver and relativeVelocity is the other's
//       velocity minus the receiver's at the contact, just before the step.
//   onTriggerEnter(other)  a trigger and another collider (a trigger too, or not) begin to
//       overlap, at least one of them attached to a Rigidbody (kinematic counts). Once per entry.
// Two colliders of the same body never touch each other. A collider disabled or removed while
// touching gets no exit for that touch.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/scene/describe.h"

namespace rr {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
struct ColliderAccess;
} // namespace physics_detail

class Collider : public Component {
  public:
    // The shape's offset in its entity's local frame (scaled with the entity).
    Vec3 center;

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) { trigger_ = trigger; }
    // The nearest enabled Rigidbody on its entity or an ancestor; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Rises with every collider made: the order events are delivered in.
    uint64_t creationOrder() const { return order_; }

    void onEnable() override;
    void onDisable() override;

  protected:
    // The fields every collider shares, for the concrete classes' describe().
    template <class T> static void describeCommon(Describe<T>& d);

  private:
    friend struct physics_detail::ColliderAccess;
    bool trigger_ = false;
    uint64_t order_;
    Fresh<physics_detail::ColliderRec*> rec_;
};

// A concrete collider: ComponentOf with Collider between it and Component.
template <class T> using ColliderOf = ComponentOf<T, Collider>;

class BoxCollider : public ColliderOf<BoxCollider> {
    RR_COMPONENT(BoxCollider)
  public:
    // Edge lengths in the entity's local frame, before its scale.
    Vec3 size = Vec3::one();
};

class SphereCollider : public ColliderOf<SphereCollider> {
    RR_COMPONENT(SphereCollider)
  public:
    // Scaled by the largest of the entity's scale axes.
    float radius = 0.5f;
};

class CapsuleCollider : public ColliderOf<CapsuleCollider> {
    RR_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    // End to end, caps included; never less than twice the radius.
    float height = 2.0f;
    // The long axis in the entity's local frame: 0 = x, 1 = y, 2 = z.
    int32_t direction = 1;
};

} // namespace rr
