#pragma once
// Turns its entity about the world z axis to the angle a looping designer curve gives: the
// parameter runs at `speed` units a second and starts again from 0 once it has passed 1.
#include "platform/scene/curve.h"
#include "platform/scene/describe.h"

class curveRotation : public rr::ComponentOf<curveRotation> {
    RR_COMPONENT(curveRotation)
  public:
    rr::Curve curve; // degrees about z over the parameter
    float speed = 0; // parameter units per second; 0 holds the angle at the curve's start

    void validate(std::vector<std::string>& problems) const override;
    void start() override;
    void update() override;

  private:
    float increment = 0;
    rr::EntityRef thisTransform;
};
