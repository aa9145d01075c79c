#pragma once
// A tap on the world: a pointer press that no UI caught goes out as a ray from the main camera
// through the pointer, and the first collider it meets (a trigger volume as much as a solid one)
// is tapped: every enabled component of its entity, and of the entity of the rigidbody it belongs
// to, hears onMouseDown().
namespace rr {

class Entity;

// The entity tapped at pixel (x, y) of a screen of that size (from its top-left corner), or null
// when the ray met nothing (or there is no camera or physics world).
Entity* tapWorld(float x, float y, int screenWidth, int screenHeight);

} // namespace rr
