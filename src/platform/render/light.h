#pragma once
// Light: a directional light (shining along its entity's forward) or a point light (at its
// entity's position, reaching "range" units). The renderer takes up to kMaxDirectionalLights
// directional lights and the kMaxPointLights point lights nearest each camera.
#include "platform/render/live_list.h"
#include "platform/scene/describe.h"

namespace rr {

class Light : public ComponentOf<Light> {
    RR_COMPONENT(Light)
  public:
    enum class Type { directional, point };
    static constexpr int kMaxDirectionalLights = 2;
    static constexpr int kMaxPointLights = 16;

    Type type = Type::directional;
    Vec3 color{1, 1, 1};
    float intensity = 1;
    float range = 10;

    // Every enabled light of every scene.
    static const std::vector<Light*>& enabledLights() { return live().items(); }

    void onEnable() override { live().add(this, slot_); }
    void onDisable() override { live().remove(slot_); }
    ~Light() override { live().remove(slot_); }

  private:
    static LiveList<Light>& live();
    ListSlot slot_;
};

} // namespace rr
