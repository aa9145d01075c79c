/*
 * Turns a screen point into a ray, finds the first collider with PhysicsWorld::raycast, triggers
 * included, and sends onMouseDown through sendTo.
 */
#include "platform/physics/world_tap.h"

#include "platform/physics/physics_internal.h"
#include "platform/render/camera.h"

namespace rr {

Entity* tapWorld(const Scene& scene, float x, float y, int screenWidth, int screenHeight) {
    Camera* camera = Camera::main(scene);
    PhysicsWorld* world = PhysicsWorld::current();
    if (!camera || !world || screenWidth <= 0 || screenHeight <= 0) return nullptr;
    Ray ray = camera->screenPointToRay(x, y, screenWidth, screenHeight);
    RaycastHit hit;
    if (!world->raycast(ray.origin, ray.direction, camera->farClip, hit, true) || !hit.collider)
        return nullptr;
    // Read before the callbacks run, so the result does not depend on what they change.
    Entity* tapped = hit.entity;
    physics_detail::sendTo(*hit.collider, [](Component& c) { c.onMouseDown(); });
    return tapped;
}

} // namespace rr
