#pragma once
// Light: a directional light (shining along its entity's forward), a point light (at its entity's
// position, reaching "range" units) or a spot light (a point light whose cone of "spotAngle"
// degrees opens along its entity's forward). The renderer takes up to kMaxDirectionalLights
// directional lights and the kMaxPointLights point and spot lights nearest each camera.
//
// A light marked nightOnly (headlights, muzzle flashes) shines only in a scene whose
// RenderSettings says it is night: the vehicles' templates carry them in every level.
#include <vector>

#include "platform/render/live_list.h"
#include "platform/render/render_math.h"
#include "platform/scene/describe.h"

namespace rr {

class Scene;

class Light : public ComponentOf<Light> {
    RR_COMPONENT(Light)
  public:
    enum class Type { directional, point, spot };
    static constexpr int kMaxDirectionalLights = 2;
    static constexpr int kMaxPointLights = 16;

    Type type = Type::directional;
    Vec3 color{1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30; // the cone's full angle in degrees, for spot lights
    bool nightOnly = false;

    // The scene's enabled lights.
    static const std::vector<Light*>& enabledLights(const Scene& scene) { return LiveList<Light>::in(scene); }

    // Whether it adds anything to that look (`night`: the scene's RenderSettings says night).
    bool shines(bool night) const { return intensity > 0 && (!nightOnly || night); }

    // The scene's directional lights that shine, in the order they were enabled, at most
    // kMaxDirectionalLights; and its point and spot lights that shine and reach somewhere, the
    // kMaxPointLights nearest `eye` when there are more.
    static void directionalLights(const Scene& scene, bool night, std::vector<const Light*>& out);
    static void localLights(const Scene& scene, bool night, Vec3 eye, std::vector<const Light*>& out);

    // What the mesh shader takes of a point or spot light: its direction scaled by the cone's
    // sharpness and the cone's offset, so that clamp(dot(toSurface, xyz) - w, 0, 1) is the cone's
    // factor (a point light: 0, 0, 0, -1, which is 1 everywhere). The edge softens over the outer
    // quarter of the cone's half angle.
    Vec4 spotFactors(Vec3 forward) const;
    // Half the cone's angle in radians, spotAngle held to 1..179 degrees (30 when it is no number).
    float spotHalfAngle() const;

    void onEnable() override { LiveList<Light>::of(scene()).add(this, slot_); }
    void onDisable() override { LiveList<Light>::leave(slot_); }
    ~Light() override { LiveList<Light>::leave(slot_); }

  private:
    ListSlot slot_;
};

} // namespace rr
