#pragma once
// Pulses its entity's scale along a looping designer curve: x and y follow the curve, z stays 1.
// The parameter runs at `speed` units a second and starts again from 0 once it has passed 1.
#include "platform/scene/curve.h"
#include "platform/scene/describe.h"

class curveScale : public rr::ComponentOf<curveScale> {
    RR_COMPONENT(curveScale)
  public:
    rr::Curve curve; // the scale factor over the parameter
    float speed = 0; // parameter units per second; 0 holds the scale at the curve's start

    void validate(std::vector<std::string>& problems) const override;
    void start() override;
    void update() override;

  private:
    float increment = 0;
    rr::EntityRef thisTransform;
};
