#pragma once
// StaticBatch: at start, merges every MeshRenderer of its entity's subtree that does not move on its
// own into combined meshes, and the renderer draws those instead (the originals stay in the scene,
// enabled, for bounds and visibility). The merged meshes are kept in the batch entity's space, so
// the subtree may still move as a whole (road segments that leapfrog). Enabling, disabling or
// recolouring a member rebuilds the batch before the next frame draws.
//
// A renderer counts as moving when its entity, or one between it and the batch, has a Rigidbody,
// an Animator or any other component that runs every frame.
#include <cstdint>
#include <vector>

#include "platform/render/bounds.h"
#include "platform/render/live_list.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_math.h"
#include "platform/scene/describe.h"

namespace rr {

class MeshRenderer;

struct BatchVertex {
    Vec3 position; // in the batch entity's space
    float u = 0, v = 0;
    float r = 0, g = 0, b = 0, emission = 0;
    float tileU = 1, tileV = 1, layer = 0, shadeless = 0;
    Vec3 normal; // the face's, in the batch entity's space
};

class StaticBatch : public ComponentOf<StaticBatch> {
    RR_COMPONENT(StaticBatch)
  public:
    // Members are grouped by cells of this size (in the batch's x and z), so each group can be
    // culled on its own.
    static constexpr float kCellSize = 32.0f;

    // The members of one cell, at each level of detail of their primitives (see primitiveMesh):
    // the textured ones (firstIndex, indexCount) and the plain ones, with no texture (plainFirst,
    // plainCount), which the renderer draws with a shader that samples none.
    struct Chunk {
        Bounds bounds;    // in the batch entity's space
        float radius = 0; // of its largest member, for choosing the level
        uint32_t firstIndex[kMeshDetailLevels] = {};
        uint32_t indexCount[kMeshDetailLevels] = {};
        uint32_t plainFirst[kMeshDetailLevels] = {};
        uint32_t plainCount[kMeshDetailLevels] = {};
    };

    // Rebuilds now if something changed since the last build (the renderer calls it each frame).
    void refresh();
    void markDirty() { dirty_.value = true; }

    const std::vector<BatchVertex>& vertices() const { return vertices_.value; }
    // For each level of detail in turn: the textured members of every chunk, then the plain ones of
    // every chunk (so neighbouring chunks' parts of each kind follow each other).
    const std::vector<uint32_t>& indices() const { return indices_.value; }
    const std::vector<Chunk>& chunks() const { return chunks_.value; }
    int memberCount() const { return static_cast<int>(members_.value.size()); }
    // Counts the builds, so a renderer knows when its copy on the GPU is stale.
    uint32_t version() const { return version_.value; }

    // The scene's enabled batches.
    static const std::vector<StaticBatch*>& enabledBatches(const Scene& scene) {
        return LiveList<StaticBatch>::in(scene);
    }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    ~StaticBatch() override;

  private:
    void build();
    void release();
    ListSlot slot_;
    Fresh<std::vector<Ref<MeshRenderer>>> members_;
    Fresh<std::vector<BatchVertex>> vertices_;
    Fresh<std::vector<uint32_t>> indices_;
    Fresh<std::vector<Chunk>> chunks_;
    Fresh<uint32_t> version_;
    Fresh<bool> dirty_;
};

} // namespace rr
