#pragma once
// Rigidbody: makes its entity a body of the physics world. The colliders on its entity and below
// it (down to the next Rigidbody) are its shape; non-trigger ones take part in its dynamics,
// trigger ones follow it. A dynamic body's pose is the simulation's: the entity follows it after
// each step, and moving the entity by code teleports the body. A kinematic body follows its entity.
// Fields changed by code take effect at the next step.
#include "platform/core/component.h"
#include "platform/scene/describe.h"

namespace rr {

namespace physics_detail {
struct BodyRec;
struct BodyAccess;
} // namespace physics_detail

enum class ForceMode {
    Force,          // newtons, spread over the next step: gains force / mass * dt
    Impulse,        // newton-seconds, at once: gains impulse / mass
    VelocityChange, // metres per second, at once, whatever the mass
    Acceleration,   // metres per second squared over the next step, whatever the mass
};

class Rigidbody final : public ComponentOf<Rigidbody> {
    RR_COMPONENT(Rigidbody)
  public:
    float mass = 1.0f; // kilograms
    bool useGravity = true;
    float drag = 0.0f; // linear: each step the velocity is divided by (1 + drag * dt)
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    Vec3 centerOfMass; // in the entity's frame, from its origin (not scaled)

    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic) { kinematic_ = kinematic; }

    // World frame. A kinematic body reports the velocity its entity moved at in the last step and
    // ignores settings; so does a body outside any world.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);

    // The entity's world pose; setting it teleports the body at once, keeping its velocity.
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);

    // Pushes at the centre of mass; ignored by kinematic bodies. Any push wakes the body.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Newton-metres about world axes, in the same modes.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void wake();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend struct physics_detail::BodyAccess;
    bool kinematic_ = false;
    Fresh<physics_detail::BodyRec*> rec_;
};

} // namespace rr
