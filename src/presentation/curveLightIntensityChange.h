#pragma once
// Drives the intensity of the light on its own entity along a looping designer curve (a flicker,
// a pulse). The curve is read before each step, and a step that would pass 1 starts again at
// exactly 0, so the curve is read over [0, 1] only.
#include "platform/render/light.h"
#include "platform/scene/curve.h"
#include "platform/scene/describe.h"

class curveLightIntensityChange : public rr::ComponentOf<curveLightIntensityChange> {
    RR_COMPONENT(curveLightIntensityChange)
  public:
    rr::Curve curve; // the light's intensity over the parameter
    float speed = 1; // parameter units per second

    void validate(std::vector<std::string>& problems) const override;
    void start() override;
    void update() override;

  private:
    rr::Ref<rr::Light> thisLight;
    float incrementStep = 0;
};
