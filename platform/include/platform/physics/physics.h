#pragma once
// Ray casts into the physics world the app runs: what the game asks of the simulation beyond its
// bodies and colliders. The world itself (its steps, its Bullet side) is the engine's own.
#include "platform/core/math.h"

namespace rr {

class Collider;
class Entity;

struct RaycastHit {
    Collider* collider = nullptr;
    Entity* entity = nullptr; // the collider's entity
    Vec3 point;
    Vec3 normal; // the surface normal at the point, facing the ray's origin
    float distance = 0;
};

class Physics {
  public:
    // The nearest non-trigger collider along the ray within maxDistance (triggers too with
    // hitTriggers) in the current world; false (hit untouched) if there is none, or no world.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        bool hitTriggers = false);
};

} // namespace rr
