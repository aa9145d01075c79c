#pragma once
// PhysicsWorld: the rigid-body simulation behind Rigidbody and the colliders. The app owns one and
// makes it current; components join the current world when they are enabled and leave it when
// they are disabled. Each fixed step the loop calls step() and then deliverEvents().
#include <memory>

#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace rr {

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world that components join when enabled; nullptr when there is none.
    static PhysicsWorld* current();
    static void setCurrent(PhysicsWorld* world);

    // Default (0, -9.81, 0).
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // One fixed step: poses and settings changed by code go in, the simulation advances by dt in
    // exactly one substep, and dynamic bodies' poses come back out to their entities.
    void step(float dt);
    // Contact ends, then contact begins and trigger entries, found by the steps since the last
    // call, in the order the colliders were created. Callbacks run here, never inside step().
    void deliverEvents();
    // The nearest non-trigger collider along the ray within maxDistance (triggers too with
    // hitTriggers); false (hit untouched) if there is none. Sees poses, shapes and colliders
    // changed by code since the last step; only what changed is handed to Bullet again, so many
    // rays between two steps cost little more than Bullet's own ray tests.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false);

    // The Bullet side, for the physics components only.
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace rr
