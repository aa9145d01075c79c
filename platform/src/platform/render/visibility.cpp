#include "platform/render/visibility.h"

#include <cstring>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"

namespace rr {

namespace {

// What is judged this frame, column by column, four boxes at a time (GCC and Clang vector types,
// which become SSE on the desktop and NEON on a phone), with Frustum::intersects' arithmetic.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

struct Boxes {
    std::vector<float> cx, cy, cz, ex, ey, ez;
    std::vector<int> in;
    size_t count = 0;

    void reset(size_t capacity) {
        count = 0;
        size_t padded = (capacity + 3) & ~size_t(3);
        // The padding lanes are judged too and ignored; what they hold does not matter.
        for (auto* v : {&cx, &cy, &cz, &ex, &ey, &ez})
            v->resize(padded);
        in.resize(padded);
    }
    void add(const Bounds& b) {
        Vec3 c = b.center(), e = b.extents();
        cx[count] = c.x;
        cy[count] = c.y;
        cz[count] = c.z;
        ex[count] = e.x;
        ey[count] = e.y;
        ez[count] = e.z;
        ++count;
    }

    // in[i] is non-zero when any frustum holds box i.
    void judge(const std::vector<Frustum>& frusta) {
        auto load = [](const std::vector<float>& v, size_t i) {
            Float4 r;
            std::memcpy(&r, v.data() + i, sizeof r);
            return r;
        };
        for (size_t i = 0; i < count; i += 4) {
            Float4 X = load(cx, i), Y = load(cy, i), Z = load(cz, i);
            Float4 EX = load(ex, i), EY = load(ey, i), EZ = load(ez, i);
            Int4 any = {0, 0, 0, 0};
            for (const Frustum& f : frusta) {
                Int4 inside = {-1, -1, -1, -1};
                for (int k = 0; k < 6; ++k) {
                    const Vec4& p = f.planes[k];
                    const Vec3& a = f.absNormal[k];
                    Float4 d = p.x * X + p.y * Y + p.z * Z + p.w + (a.x * EX + a.y * EY + a.z * EZ);
                    inside &= (d >= 0.0f);
                }
                any |= inside;
            }
            std::memcpy(in.data() + i, &any, sizeof any);
        }
    }
};

// Only a renderer whose entity listens for onBecameInvisible needs judging every frame; the others
// (the road, the vehicles, most moving parts) are judged when someone asks.
template <class R> bool tracked(const R& r) {
    return r.entity().listensForInvisible();
}

void camerasOf(const Scene& scene, std::vector<Frustum>& frusta) {
    frusta.clear();
    float aspect = Camera::aspect();
    for (const Camera* c : Camera::enabledCameras(scene))
        frusta.push_back(c->frustum(aspect));
}

struct SeenNowFrusta {
    std::vector<Frustum> list;
};

bool seenNow(const Component& r, const Bounds& b) {
    std::vector<Frustum>& frusta = Engine::current().part<SeenNowFrusta>().list;
    camerasOf(r.entity().scene(), frusta);
    for (const Frustum& f : frusta)
        if (f.intersects(b)) return true;
    return false;
}

Bounds trailBounds(const TrailRenderer& t) {
    Bounds b = t.worldBounds(Time::time());
    if (b.isEmpty()) {
        Vec3 p = t.entity().position();
        b = {p, p};
    }
    return b;
}

struct Work {
    std::vector<Frustum> frusta;
    Boxes boxes;
    // The meshes and emitters judged each frame, kept while the lists they come from and every
    // entity's listening stay as they were (most frames), so a frame does not look over each of
    // the scene's renderers to find the few that are tracked.
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleEmitter*> emitters;
    const Scene* trackedScene = nullptr;
    uint64_t meshesVersion = 0, emittersVersion = 0, listenersVersion = 0;
    bool trackedKnown = false;
    std::vector<TrailRenderer*> trails;
    std::vector<EntityRef> lost;
    std::vector<Ref<Component>> targets;
};

} // namespace

void updateVisibility(Scene& scene) {
    Work& w = Engine::current().part<Work>(); // kept between frames so a frame allocates nothing
    w.lost.clear();
    w.trails.clear();
    camerasOf(scene, w.frusta);

    const uint64_t meshesVersion = MeshRenderer::enabledRenderersVersion(scene);
    const uint64_t emittersVersion = ParticleEmitter::enabledEmittersVersion(scene);
    const uint64_t listenersVersion = Entity::invisibleListenersVersion();
    if (!w.trackedKnown || w.trackedScene != &scene || w.meshesVersion != meshesVersion ||
        w.emittersVersion != emittersVersion || w.listenersVersion != listenersVersion) {
        w.meshes.clear();
        w.emitters.clear();
        // One not judged counts as unseen, so judging starts afresh the frame a listener arrives.
        auto pick = [&](auto* r, auto& kept) {
            if (!tracked(*r)) {
                r->setSeenByCamera(false);
                return;
            }
            kept.push_back(r);
        };
        for (MeshRenderer* r : MeshRenderer::enabledRenderers(scene))
            pick(r, w.meshes);
        for (ParticleEmitter* e : ParticleEmitter::enabledEmitters(scene))
            pick(e, w.emitters);
        w.trackedKnown = true;
        w.trackedScene = &scene;
        w.meshesVersion = meshesVersion;
        w.emittersVersion = emittersVersion;
        w.listenersVersion = listenersVersion;
    }

    const std::vector<TrailRenderer*>& trails = TrailRenderer::allTrails(scene);
    w.boxes.reset(w.meshes.size() + w.emitters.size() + trails.size());
    for (MeshRenderer* r : w.meshes)
        w.boxes.add(r->worldBounds());
    for (ParticleEmitter* e : w.emitters)
        w.boxes.add(e->worldBounds());
    for (TrailRenderer* t : trails) { // every trail, switched off or not
        if (!t->isActiveAndEnabled()) continue;
        if (!tracked(*t)) {
            t->setSeenByCamera(false);
            continue;
        }
        w.trails.push_back(t);
        w.boxes.add(trailBounds(*t));
    }
    w.boxes.judge(w.frusta);

    size_t i = 0;
    auto settle = [&](auto* r) {
        bool now = w.boxes.in[i++] != 0;
        if (r->seenByCamera() && !now) w.lost.push_back(&r->entity());
        r->setSeenByCamera(now);
    };
    for (MeshRenderer* r : w.meshes)
        settle(r);
    for (ParticleEmitter* e : w.emitters)
        settle(e);
    for (TrailRenderer* t : w.trails)
        settle(t);

    // Callbacks last: they may switch renderers off or destroy entities.
    for (const EntityRef& ref : w.lost) {
        Entity* e = ref.get();
        if (!e) continue;
        w.targets.clear();
        for (const auto& c : e->components())
            if (c->isActiveAndEnabled()) w.targets.emplace_back(c.get());
        for (const Ref<Component>& t : w.targets)
            if (Component* c = t.get(); c && c->isActiveAndEnabled()) c->onBecameInvisible();
    }
}

bool isVisible(const MeshRenderer& r) {
    if (!r.isActiveAndEnabled()) return false;
    return tracked(r) ? r.seenByCamera() : seenNow(r, r.worldBounds());
}

bool isVisible(const ParticleEmitter& e) {
    if (!e.isActiveAndEnabled()) return false;
    return tracked(e) ? e.seenByCamera() : seenNow(e, e.worldBounds());
}

bool isVisible(const TrailRenderer& t) {
    if (!t.isActiveAndEnabled()) return false;
    return tracked(t) ? t.seenByCamera() : seenNow(t, trailBounds(t));
}

} // namespace rr
