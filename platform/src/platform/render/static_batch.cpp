/*
 * Merges the still meshes below an entity into shared vertex and index arrays, cut into chunks by
 * a grid on x and z so that each chunk has its own bounds. start() builds first; later changes
 * only mark the batch dirty, and refresh() rebuilds it. Member renderers point back to their batch
 * until release() frees them. Vertices are in the batch entity's space, with color, tiling and
 * texture layer stored in each, so members with different looks share one chunk.
 */
#include "platform/render/static_batch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/trail_renderer.h"

namespace rr {

void StaticBatch::describe(Describe<StaticBatch>&) {}
RR_REGISTER_COMPONENT(StaticBatch)

namespace {

// Tells whether a component may move the entity: a Rigidbody, an Animator, or anything with an
// update callback. Emitters, trails and batches are passed over before that test, so their own
// callbacks do not keep a mesh out.
bool movesOnItsOwn(const Entity& e) {
    for (const auto& c : e.components()) {
        if (dynamic_cast<const ParticleEmitter*>(c.get()) || dynamic_cast<const TrailRenderer*>(c.get()) ||
            dynamic_cast<const StaticBatch*>(c.get()))
            continue;
        std::string_view type = c->type().name;
        if (type == "Rigidbody" || type == "Animator") return true;
        if (c->callbacks() & (kHasUpdate | kHasLateUpdate | kHasFixedUpdate)) return true;
    }
    return false;
}

// Undoes translation, rotation and scale in the reverse order. A scale of nearly zero has no
// inverse and gives 0, which flattens that axis instead of spreading infinities through the
// vertices.
Mat4 inverseTrs(const WorldPose& p) {
    auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
    Mat4 s = Mat4::trs({}, Quat::identity(), {inv(p.scale.x), inv(p.scale.y), inv(p.scale.z)});
    return s * Mat4::view(p.position, p.rotation);
}

} // namespace

void StaticBatch::start() {
    build();
}

void StaticBatch::onEnable() {
    LiveList<StaticBatch>::of(scene()).add(this, slot_);
    // onDisable() gave the members back, so switching on again needs a rebuild. Before the first
    // start there is nothing to mark, as start() builds anyway.
    if (started()) markDirty();
}

void StaticBatch::onDisable() {
    LiveList<StaticBatch>::leave(slot_);
    release();
}

StaticBatch::~StaticBatch() {
    LiveList<StaticBatch>::leave(slot_);
    release();
}

void StaticBatch::release() {
    // A member may have been destroyed since the build; its reference then gives null.
    for (const Ref<MeshRenderer>& m : members_.value)
        if (MeshRenderer* r = m.get()) r->setBatch(nullptr);
    members_.value.clear();
}

void StaticBatch::refresh() {
    if (dirty_.value && started()) build();
}

void StaticBatch::build() {
    dirty_.value = false;
    // Must come before the search below, which skips renderers that still belong to a batch, this
    // one's old members included.
    release();
    vertices_.value.clear();
    indices_.value.clear();
    chunks_.value.clear();
    ++version_.value;

    std::vector<MeshRenderer*> found;
    entity().getComponentsInChildren(found);
    Mat4 toBatch = inverseTrs(worldPose(entity()));
    // Cells in a fixed order, so the same subtree always gives the same meshes.
    std::map<std::pair<int, int>, std::vector<std::pair<MeshRenderer*, Mat4>>> cells;
    for (MeshRenderer* r : found) {
        if (!r->isActiveAndEnabled() || r->batched()) continue;
        bool moves = false;
        // Stops short of the batch's own entity: that one may move, since the vertices are
        // relative to it. A moving parent anywhere in between rules the mesh out.
        for (const Entity* e = &r->entity(); e && e != &entity(); e = e->parent())
            if (movesOnItsOwn(*e)) moves = true;
        if (moves) continue;
        Mat4 m = toBatch * r->worldMatrix();
        Vec3 c = m.transformPoint(primitiveMesh(r->shape).bounds.center());
        // floor rather than a plain cast, which rounds towards zero: with cells 10 wide, x = -5
        // and x = 5 would both land in cell 0.
        cells[{static_cast<int>(std::floor(c.x / kCellSize)), static_cast<int>(std::floor(c.z / kCellSize))}]
            .emplace_back(r, m);
    }
    auto& verts = vertices_.value;
    // Per level, the textured members' indices and the plain ones'.
    std::vector<uint32_t> levelIndices[2][kMeshDetailLevels];
    for (auto& [cell, members] : cells) {
        // Records where the chunk's indices begin in each list; the counts follow once its members
        // are added.
        Chunk chunk;
        chunk.bounds = Bounds::empty();
        for (int l = 0; l < kMeshDetailLevels; ++l) {
            chunk.firstIndex[l] = static_cast<uint32_t>(levelIndices[0][l].size());
            chunk.plainFirst[l] = static_cast<uint32_t>(levelIndices[1][l].size());
        }
        for (auto& [r, m] : members) {
            // Layer 0 stands for no texture. Such members go to the second list, so that they form
            // a range of their own.
            const int plain = r->texture.layer == 0 ? 1 : 0;
            bool mirrored = m.determinant3() < 0;
            // The largest half diagonal of a single member's box, not the size of the whole chunk.
            chunk.radius =
                std::max(chunk.radius, transformBounds(m, primitiveMesh(r->shape).bounds).extents().length());
            const MeshData* previous = nullptr;
            uint32_t base = 0;
            for (int l = 0; l < kMeshDetailLevels; ++l) {
                const MeshData& mesh = primitiveMesh(r->shape, l);
                // The flat shapes are the same at every level: their corners are stored once.
                if (&mesh != previous) {
                    // When a level reuses the previous mesh, base stays as it was and the new
                    // indices point at the vertices already stored.
                    base = static_cast<uint32_t>(verts.size());
                    for (const MeshVertex& mv : mesh.vertices) {
                        BatchVertex v;
                        v.position = m.transformPoint(mv.position);
                        v.u = mv.u;
                        v.v = mv.v;
                        v.normal = m.transformNormal(mv.normal);
                        v.tileU = r->tiling.x;
                        v.tileV = r->tiling.y;
                        v.r = r->color.x, v.g = r->color.y, v.b = r->color.z;
                        v.emission = r->emission;
                        v.layer = static_cast<float>(r->texture.layer);
                        v.shadeless = r->shadeless ? 1.0f : 0.0f;
                        verts.push_back(v);
                        // Grown by the transformed vertices themselves, which fits more closely
                        // than joining the members' boxes.
                        chunk.bounds.encapsulate(v.position);
                    }
                    previous = &mesh;
                }
                auto& idx = levelIndices[plain][l];
                // Goes by whole triangles; one or two indices left over at the end are ignored.
                for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                    // A mirroring transform turns the winding inside out; put it back.
                    idx.push_back(base + mesh.indices[i]);
                    idx.push_back(base + mesh.indices[i + (mirrored ? 2 : 1)]);
                    idx.push_back(base + mesh.indices[i + (mirrored ? 1 : 2)]);
                }
            }
            r->setBatch(this);
            members_.value.push_back(r);
        }
        for (int l = 0; l < kMeshDetailLevels; ++l) {
            chunk.indexCount[l] = static_cast<uint32_t>(levelIndices[0][l].size()) - chunk.firstIndex[l];
            chunk.plainCount[l] = static_cast<uint32_t>(levelIndices[1][l].size()) - chunk.plainFirst[l];
        }
        chunks_.value.push_back(chunk);
    }
    // Joins the lists level by level, textured before plain, and shifts each chunk's starts to
    // match. If level 0 has 30 textured and 12 plain indices, its plain ones start at 30 and level
    // 1 starts at 42. Within a level, neighbouring chunks' ranges of one kind stay adjacent.
    auto& idx = indices_.value;
    for (int l = 0; l < kMeshDetailLevels; ++l) {
        const uint32_t offset = static_cast<uint32_t>(idx.size());
        const uint32_t plainOffset = offset + static_cast<uint32_t>(levelIndices[0][l].size());
        for (Chunk& c : chunks_.value) {
            c.firstIndex[l] += offset;
            c.plainFirst[l] += plainOffset;
        }
        idx.insert(idx.end(), levelIndices[0][l].begin(), levelIndices[0][l].end());
        idx.insert(idx.end(), levelIndices[1][l].begin(), levelIndices[1][l].end());
    }
}

} // namespace rr
