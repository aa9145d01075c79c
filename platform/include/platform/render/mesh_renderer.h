#pragma once
// MeshRenderer: draws one unit primitive (scaled by "size", placed by "offset" and "rotation" in its
// entity's space) in a flat colour, optionally with a procedural texture, lit by the scene's
// lights and fogged. A disabled renderer draws nothing.
#include <string>

#include "platform/render/bounds.h"
#include "platform/render/live_list.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_math.h"
#include "platform/scene/describe.h"

namespace rr {

class StaticBatch;

// A procedural texture by name ("" for none), as scene data writes it.
struct TextureName {
    std::string name;
    int layer = 0; // its layer in the renderer's texture array
    bool operator==(const TextureName& o) const { return name == o.name; }
};

template <> struct ValueTraits<TextureName> { static ValueType type(); };

class MeshRenderer : public ComponentOf<MeshRenderer> {
    RR_COMPONENT(MeshRenderer)
  public:
    MeshShape shape = MeshShape::box;
    Vec3 size = Vec3::one();
    Vec3 offset;
    Vec3 rotation; // Euler degrees, in the entity's space
    Vec3 color{0.8f, 0.8f, 0.8f};
    TextureName texture;  // multiplied by color
    Vec3 tiling{1, 1, 0}; // repeats of the texture along u and v
    float emission = 0;   // 0..1: how far it glows regardless of light
    bool shadeless = false;
    bool castBlobShadow = false;

    void setColor(Vec3 c);
    // Unknown names log one line and leave the renderer untextured.
    void setTexture(const std::string& name);

    // Primitive space to the entity's space, and to the world.
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Bounds worldBounds() const;

    bool seenByCamera() const { return seen_.value; }
    void setSeenByCamera(bool seen) { seen_.value = seen; }

    // Merged into a StaticBatch, which draws it instead.
    bool batched() const;
    void setBatch(StaticBatch* batch);

    // The scene's enabled renderers.
    static const std::vector<MeshRenderer*>& enabledRenderers(const Scene& scene) {
        return LiveList<MeshRenderer>::in(scene);
    }
    static uint64_t enabledRenderersVersion(const Scene& scene) {
        return LiveList<MeshRenderer>::versionIn(scene);
    }

    void onEnable() override;
    void onDisable() override;
    ~MeshRenderer() override;

  private:
    void changed();
    ListSlot slot_;
    Fresh<Ref<StaticBatch>> batch_;
    Fresh<bool> seen_;
    // World bounds as last computed, with what they were computed from.
    struct PlacementCache {
        bool valid = false;
        uint64_t pose = 0;
        // The fields the local matrix comes from, compared bytewise: a cheap test made every frame.
        struct Key {
            Vec3 offset, rotation, size;
            int shape = -1;
        } key;
        Mat4 local, world;
        Bounds bounds;
    };
    mutable Fresh<PlacementCache> placement_;
    const PlacementCache& placement() const;
};

} // namespace rr
