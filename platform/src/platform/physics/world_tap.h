#pragma once
// A tap on the world: a pointer press that no UI of the scene caught goes out as a ray from the
// scene's main camera through the pointer, and the first collider it meets (a trigger volume as much as a
// solid one) is tapped: every enabled component of its entity, and of the entity of the rigidbody it belongs
// to, hears onMouseDown().
namespace rr {

class Entity;
class Scene;

// The entity tapped at pixel (x, y) of a screen of that size (from its top-left corner), or null
// when the ray met nothing (or the scene has no camera, or there is no physics world).
Entity* tapWorld(const Scene& scene, float x, float y, int screenWidth, int screenHeight);

} // namespace rr
