/*
 * Forwards ray casts to the current physics world; without one, nothing is hit and hit stays
 * untouched.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"

namespace rr {

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world && world->raycast(origin, direction, maxDistance, hit, hitTriggers);
}

} // namespace rr
