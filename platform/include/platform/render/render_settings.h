#pragma once
// RenderSettings: the look of a scene (ambient light, linear distance fog, the gradient sky with an
// optional moon and stars, and whether it is night). One per scene; without one the renderer uses
// these defaults.
#include "platform/render/live_list.h"
#include "platform/scene/describe.h"

namespace rr {

class Scene;

class RenderSettings : public ComponentOf<RenderSettings> {
    RR_COMPONENT(RenderSettings)
  public:
    Vec3 ambientColor{0.42f, 0.44f, 0.50f};
    bool fog = true;
    Vec3 fogColor{0.72f, 0.78f, 0.84f};
    float fogStart = 40;
    float fogEnd = 160;
    Vec3 skyTop{0.28f, 0.48f, 0.80f};
    Vec3 skyHorizon{0.74f, 0.82f, 0.90f};
    Vec3 groundColor{0.36f, 0.34f, 0.30f}; // the sky below the horizon
    // Night: the lights marked nightOnly (headlights, muzzle flashes) shine.
    bool night = false;
    Vec3 moonDirection{0, 0.5f, 1}; // towards the moon, from the camera
    float moonSize = 0;             // the disc's radius in degrees; 0 for none
    Vec3 moonColor{0.9f, 0.92f, 1.0f};
    float stars = 0; // how bright the stars are, 0..1; 0 for none
    // The scale of the 3D picture to the window's, 0.25 to 1: a backdrop behind menus needs no
    // full-size picture (it is drawn smaller and stretched over the window, smoothly filtered),
    // which saves three quarters of its pixels at 0.5. Only frames with no smoothed camera take it.
    float backdropScale = 1;
    static constexpr float kMinBackdropScale = 0.25f;

    void validate(std::vector<std::string>& problems) const override;

    // The enabled settings of that scene (the first, if it has several), or null.
    static const RenderSettings* of(const Scene& scene);
    static const RenderSettings& defaults();

    void onEnable() override { LiveList<RenderSettings>::of(scene()).add(this, slot_); }
    void onDisable() override { LiveList<RenderSettings>::leave(slot_); }
    ~RenderSettings() override { LiveList<RenderSettings>::leave(slot_); }

  private:
    ListSlot slot_;
};

} // namespace rr
