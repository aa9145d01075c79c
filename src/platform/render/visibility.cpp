/*
 * Decides once per update which meshes, particle emitters and trails of a scene some enabled
 * camera can see, and tells entities when a renderer drops out of view. It first gathers the
 * camera frusta, then tests each renderer's world bounds and stores the result on it, and last
 * runs the callbacks. The isVisible overloads read that stored result, so they answer as of the
 * latest update.
 */
#include "platform/render/visibility.h"

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"

namespace rr {

namespace {

struct Work {
    std::vector<Frustum> frusta;
    std::vector<EntityRef> lost;
    std::vector<Ref<Component>> targets;
};

bool seen(const std::vector<Frustum>& frusta, const Bounds& b) {
    for (const Frustum& f : frusta)
        if (f.intersects(b)) return true;
    // With no enabled camera in the scene, nothing counts as seen.
    return false;
}

} // namespace

void updateVisibility(Scene& scene) {
    static Work w; // kept between frames so a frame allocates nothing
    w.frusta.clear();
    w.lost.clear();
    float aspect = Camera::aspect();
    for (const Camera* c : Camera::enabledCameras())
        if (&c->entity().scene() == &scene) w.frusta.push_back(c->frustum(aspect));

    auto judge = [&](auto* r, const Bounds& b) {
        bool now = seen(w.frusta, b);
        // Compares with the previous result before it is overwritten, so only a change from seen
        // to unseen is reported.
        if (r->seenByCamera() && !now) w.lost.push_back(&r->entity());
        r->setSeenByCamera(now);
    };
    for (MeshRenderer* r : MeshRenderer::enabledRenderers())
        if (&r->entity().scene() == &scene) judge(r, r->worldBounds());
    for (ParticleEmitter* e : ParticleEmitter::enabledEmitters())
        if (&e->entity().scene() == &scene) judge(e, e->worldBounds());
    double now = Time::time();
    for (TrailRenderer* t : TrailRenderer::allTrails()) {
        if (&t->entity().scene() != &scene || !t->isActiveAndEnabled()) continue;
        Bounds b = t->worldBounds(now);
        // A trail with no extent yet is judged as a single point at its entity's position.
        if (b.isEmpty()) {
            Vec3 p = t->entity().position();
            b = {p, p};
        }
        judge(t, b);
    }

    // Callbacks last: they may switch renderers off or destroy entities.
    for (const EntityRef& ref : w.lost) {
        Entity* e = ref.get();
        if (!e) continue;
        // The components are copied into refs first, since a callback may change the entity's own
        // list while it is being walked.
        w.targets.clear();
        for (const auto& c : e->components())
            if (c->isActiveAndEnabled()) w.targets.emplace_back(c.get());
        // Checked again here because an earlier callback may have destroyed or disabled this one.
        for (const Ref<Component>& t : w.targets)
            if (Component* c = t.get(); c && c->isActiveAndEnabled()) c->onBecameInvisible();
    }
}

bool isVisible(const MeshRenderer& r) {
    return r.isActiveAndEnabled() && r.seenByCamera();
}

bool isVisible(const ParticleEmitter& e) {
    return e.isActiveAndEnabled() && e.seenByCamera();
}

bool isVisible(const TrailRenderer& t) {
    return t.isActiveAndEnabled() && t.seenByCamera();
}

} // namespace rr
