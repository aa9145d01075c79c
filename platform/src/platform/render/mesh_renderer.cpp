/*
 * Keeps a primitive shape's look and placement, and derives its world matrix and bounds on demand.
 * Enabling and disabling move the renderer in and out of the scene's live list. Those two and the
 * setters go through changed(), which marks the static batch holding the renderer, if there is
 * one, as dirty. The matrix and bounds come from one cache, checked against the entity's pose
 * version and the shape fields.
 */
#include "platform/render/mesh_renderer.h"

#include <cstring>

#include "platform/core/log.h"
#include "platform/render/static_batch.h"

namespace rr {

ValueType ValueTraits<TextureName>::type() {
    ValueType t(ValueKind::Asset);
    t.assetKind = "texture";
    t.getName = [](const void* p) { return static_cast<const TextureName*>(p)->name; };
    // Returns an empty string on success and the error text otherwise; a failed lookup leaves the
    // old texture in place.
    t.setName = [](void* p, const std::string& n) {
        int layer = textureLayer(n);
        if (layer < 0) {
            std::string known;
            for (const std::string& name : textureNames())
                if (!name.empty()) known += (known.empty() ? "" : ", ") + name;
            return "unknown texture \"" + n + "\" (textures: " + known + ")";
        }
        *static_cast<TextureName*>(p) = {n, layer};
        return std::string();
    };
    return t;
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.enumField("shape", &MeshRenderer::shape, {"box", "cylinder", "sphere", "capsule", "wedge", "plane"});
    d.field("size", &MeshRenderer::size);
    d.field("offset", &MeshRenderer::offset);
    d.field("rotation", &MeshRenderer::rotation);
    d.field("color", &MeshRenderer::color);
    d.field("texture", &MeshRenderer::texture);
    d.field("tiling", &MeshRenderer::tiling);
    d.field("emission", &MeshRenderer::emission);
    d.field("shadeless", &MeshRenderer::shadeless);
    d.field("castBlobShadow", &MeshRenderer::castBlobShadow);
}
RR_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::onEnable() {
    LiveList<MeshRenderer>::of(scene()).add(this, slot_);
    changed();
}

void MeshRenderer::onDisable() {
    LiveList<MeshRenderer>::leave(slot_);
    seen_.value = false;
    changed();
}

MeshRenderer::~MeshRenderer() {
    // Covers destruction without a preceding onDisable(); after one, this is a second leave with
    // the same slot.
    LiveList<MeshRenderer>::leave(slot_);
}

void MeshRenderer::setColor(Vec3 c) {
    // Assigning the field alone would leave the batch unaware of the new colour.
    color = c;
    changed();
}

void MeshRenderer::setTexture(const std::string& name) {
    int layer = textureLayer(name);
    if (layer < 0) {
        logLine("MeshRenderer: unknown texture \"" + name + "\" on " + entity().path() +
                ": drawn untextured");
        // Unlike setName above, an unknown name here replaces the current texture with the default
        // one.
        texture = {};
    } else {
        texture = {name, layer};
    }
    changed();
}

bool MeshRenderer::batched() const {
    return static_cast<bool>(batch_.value);
}

void MeshRenderer::setBatch(StaticBatch* batch) {
    batch_.value = batch;
}

void MeshRenderer::changed() {
    if (StaticBatch* b = batch_.value.get()) b->markDirty();
}

Mat4 MeshRenderer::localMatrix() const {
    return Mat4::trs(offset, Quat::euler(rotation), size);
}

const MeshRenderer::PlacementCache& MeshRenderer::placement() const {
    // Visibility and the renderer ask for every renderer every frame; most of them (the scenery)
    // never move, and the rest are worked out once a frame however often they are asked.
    PlacementCache& c = placement_.value;
    uint64_t pose = entity().poseVersion();
    PlacementCache::Key key{offset, rotation, size, static_cast<int>(shape)};
    // memcmp also compares padding bytes, whose values are unspecified. Three Vec3 and one int
    // make exactly ten 4-byte values, so there are none.
    static_assert(sizeof key == 10 * sizeof(float), "no padding in the key");
    bool sameShape = c.valid && std::memcmp(&key, &c.key, sizeof key) == 0;
    if (sameShape && c.pose == pose) return c;
    // When only the entity has moved, the local matrix is still good and the Euler conversion is
    // skipped.
    if (!sameShape) {
        c.key = key;
        c.local = localMatrix();
    }
    c.valid = true;
    c.pose = pose;
    // The local matrix applies first, so offset, rotation and size are relative to the entity.
    c.world = rr::worldMatrix(entity()) * c.local;
    c.bounds = transformBounds(c.world, primitiveMesh(shape).bounds);
    return c;
}

Mat4 MeshRenderer::worldMatrix() const {
    return placement().world;
}

Bounds MeshRenderer::worldBounds() const {
    return placement().bounds;
}

} // namespace rr
