/*
 * Digests what a scene's draw depends on into 64 bits, so that two frames can be compared without
 * drawing either. takeSceneParts walks the scene once: the size, settings and cameras first, then
 * lights, meshes, static batches, particles, trails and blob shadows. The cameras' frusta must be
 * gathered before the meshes, particles and trails, which are left out when no frustum meets their
 * box. Each mesh gets a digest and box of its own, and the remainder runs into one hash.
 * SceneParts::value folds both into the number sceneFingerprint returns.
 */
#include "platform/render/frame_fingerprint.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/anti_aliasing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_math.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"

namespace rr {
namespace {

void addPose(Fingerprint& f, const WorldPose& p) {
    // Fingerprint::add hashes raw bytes, so 0.0 and -0.0 count as different, which costs only a
    // frame drawn.
    f.add(p.position);
    f.add(p.rotation);
    f.add(p.scale);
}

void addMatrix(Fingerprint& f, const Mat4& m) {
    // The size must be that of the whole array: were m a pointer, sizeof would give the pointer's
    // size and most of the matrix would go unhashed.
    f.add(m.m, sizeof m.m);
}

// A setting that changes the picture must be added here, or changing it alone leaves the digest as
// it was.
void addSettings(Fingerprint& f, const RenderSettings& s) {
    f.add(s.ambientColor);
    f.add(s.fog);
    f.add(s.fogColor);
    f.add(s.fogStart);
    f.add(s.fogEnd);
    f.add(s.skyTop);
    f.add(s.skyHorizon);
    f.add(s.groundColor);
    f.add(s.night);
    f.add(s.moonDirection);
    f.add(s.moonSize);
    f.add(s.moonColor);
    f.add(s.stars);
    f.add(s.backdropScale);
}

// Where the renderer lays a mesh's blob shadow on the ground (its sprites), with a margin.
Bounds blobShadowBounds(const Bounds& mesh) {
    // Extents of 1 in x and 0.5 in z become 1.2 and 0.6; the mesh's height plays no part, since
    // the shadow's box is flat on the ground.
    const Vec3 e = mesh.extents() * 1.2f;
    Bounds b = Bounds::fromCenterExtents({mesh.center().x, BlobShadow::kDefaultGroundY, mesh.center().z},
                                         {e.x, 0.05f, e.z});
    b.expand(0.01f);
    return b;
}

// Seen by any of the frame's cameras, as the renderer culls.
bool seen(const std::vector<Frustum>& frusta, const Bounds& b) {
    // With no enabled camera the list is empty and any_of gives false, so no mesh, particle or
    // trail is taken.
    return std::any_of(frusta.begin(), frusta.end(), [&](const Frustum& v) { return v.intersects(b); });
}

} // namespace

// The hash depends on order, so the meshes must be sorted by id. Adding the id as well as the
// digest tells two meshes that swap looks from two that stay as they were. The boxes are not
// hashed.
uint64_t SceneParts::value() const {
    Fingerprint f;
    f.add(rest);
    for (const Mesh& m : meshes) {
        f.add(m.id);
        f.add(m.value);
    }
    return f.value();
}

uint64_t sceneFingerprint(const Scene& scene, int width, int height) {
    SceneParts parts;
    takeSceneParts(scene, width, height, parts);
    return parts.value();
}

void takeSceneParts(const Scene& scene, int width, int height, SceneParts& parts) {
    // Clearing keeps the vector's capacity, so a caller that passes the same parts every frame
    // seldom allocates.
    parts.meshes.clear();
    Fingerprint f;
    f.add(width);
    f.add(height);
    // A size of zero or less has nothing to draw and would spoil the aspect division below, so the
    // digest is of the size alone and the mesh list stays empty.
    if (width <= 0 || height <= 0) {
        parts.rest = f.value();
        return;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const RenderSettings* settings = RenderSettings::of(scene);
    addSettings(f, settings ? *settings : RenderSettings::defaults());
    f.add(RenderQuality::edgeSmoothing());
    f.add(RenderQuality::blobShadows());

    std::vector<Frustum> frusta;
    for (const Camera* c : Camera::enabledCameras(scene)) {
        const WorldPose& pose = worldPose(c->entity());
        f.add(c->id().index);
        f.add(c->depth);
        f.add(c->clearFlags);
        f.add(c->clearColor);
        f.add(c->fieldOfViewDegrees);
        f.add(c->minHorizontalFieldOfView);
        f.add(c->nearClip);
        f.add(c->farClip);
        addPose(f, pose);
        const auto* aa = c->entity().getComponent<AntiAliasing>();
        // A camera without the component and one whose component does not smooth digest alike.
        f.add(aa && aa->smooths());
        frusta.push_back(Frustum::fromViewProjection(c->projectionMatrix(aspect) *
                                                     Mat4::view(pose.position, pose.rotation)));
    }

    // Every light: each may reach what is seen from outside the view.
    for (const Light* l : Light::enabledLights(scene)) {
        f.add(l->type);
        f.add(l->color);
        f.add(l->intensity);
        f.add(l->range);
        f.add(l->spotAngle);
        f.add(l->nightOnly);
        addPose(f, worldPose(l->entity()));
    }

    for (const MeshRenderer* r : MeshRenderer::enabledRenderers(scene)) {
        // A batched mesh is left out here; its batch's version stands for it further down.
        if (r->batched()) continue;
        Bounds b = r->worldBounds();
        // A blob shadow lies on the ground under its mesh, which may itself be out of view.
        if (r->castBlobShadow) b.encapsulate(blobShadowBounds(b));
        if (!seen(frusta, b)) continue;
        // A hash of its own, so that a change to one mesh alters its entry and not the shared
        // rest.
        Fingerprint m;
        m.add(r->shape);
        addMatrix(m, r->worldMatrix());
        m.add(r->color);
        m.add(r->texture.layer);
        m.add(r->tiling);
        m.add(r->emission);
        m.add(r->shadeless);
        m.add(r->castBlobShadow);
        const ObjectId id = r->id();
        // Index 5 with generation 2 packs to 0x0000000500000002, so a reused index with a new
        // generation is a new id. The stored box already includes the blob shadow.
        parts.meshes.push_back({(static_cast<uint64_t>(id.index) << 32) | id.generation, m.value(), b});
    }
    // Sorting makes value() independent of the order in which the renderers were listed.
    std::sort(parts.meshes.begin(), parts.meshes.end(),
              [](const SceneParts::Mesh& a, const SceneParts::Mesh& b) { return a.id < b.id; });

    // The pointer is not const because refresh() changes the batch: taking a const scene's digest
    // can still rebuild batches.
    for (StaticBatch* b : StaticBatch::enabledBatches(scene)) {
        // Brought up to date as the renderer would first: a member changed since marks it dirty, and
        // only the rebuild gives it a new version.
        if (b->started()) b->refresh();
        f.add(b->id().index);
        f.add(b->id().generation);
        f.add(b->version());
        f.add(b->started());
        f.add(b->indices().size());
        // The matrix is hashed beside the version, so moving the batch as a whole changes the
        // digest too.
        addMatrix(f, worldMatrix(b->entity()));
    }

    for (const ParticleEmitter* e : ParticleEmitter::enabledEmitters(scene)) {
        if (e->particles().empty() || !seen(frusta, e->worldBounds())) continue;
        f.add(e->additive);
        f.add(e->worldSpace);
        f.add(e->lifetime);
        f.add(e->size);
        f.add(e->sizeEnd);
        f.add(e->colorStart);
        f.add(e->colorEnd);
        // Particles in local space move with their entity, so its pose matters; positions in world
        // space stand on their own.
        if (!e->worldSpace) addPose(f, worldPose(e->entity()));
        for (const Particle& p : e->particles()) {
            f.add(p.position);
            // Age counts beside position, so a particle that stands still changes the digest as it
            // grows older.
            f.add(p.age);
        }
    }

    // A trail fades with the clock, so a trail in view changes the picture in every frame.
    const double now = Time::time();
    for (const TrailRenderer* t : TrailRenderer::allTrails(scene)) {
        // Fewer than two points make no segment to draw.
        if (!t->entity().activeInHierarchy() || t->points().size() < 2) continue;
        const Bounds b = t->worldBounds(now);
        if (b.isEmpty() || !seen(frusta, b)) continue;
        f.add(now);
        f.add(t->width);
        f.add(t->color);
        f.add(t->alpha);
        f.add(t->time);
        for (const TrailPoint& p : t->points()) {
            f.add(p.position);
            f.add(p.time);
            f.add(p.startsPiece);
        }
    }

    // These are not tested against the frusta, so one that changes out of view costs a drawn frame
    // at most.
    for (const BlobShadow* s : BlobShadow::drawnShadows(scene)) {
        f.add(s->radius);
        f.add(s->strength);
        f.add(s->length);
        f.add(s->groundY);
        addPose(f, worldPose(s->entity()));
    }
    parts.rest = f.value();
}

} // namespace rr
