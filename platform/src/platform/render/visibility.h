#pragma once
// Visibility: once a frame (step 7 of the main loop, headless too; it needs no OpenGL) every enabled
// MeshRenderer, ParticleEmitter and TrailRenderer of the scene is tested against the frustum of
// every enabled camera, at the aspect of the drawable the renderer last drew (16:9 before it has).
// When one that some camera saw is seen by none any more, every enabled component of its entity
// gets onBecameInvisible(), once for that change. Only renderers whose entity has a component that
// listens for it are judged each frame; isVisible() judges any other one when asked.
namespace rr {

class Scene;
class MeshRenderer;
class ParticleEmitter;
class TrailRenderer;

void updateVisibility(Scene& scene);

// Whether some camera sees it: as of the last updateVisibility for a renderer whose entity listens
// for onBecameInvisible, as of now for any other (false while it is disabled).
bool isVisible(const MeshRenderer& renderer);
bool isVisible(const ParticleEmitter& emitter);
bool isVisible(const TrailRenderer& trail);

} // namespace rr
