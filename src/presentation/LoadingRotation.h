#pragma once
// Spins the loading-screen emblem by -3 degrees a frame about its own z axis: per frame, not per
// second, so it turns 90 degrees a second at 30 frames a second and 180 at 60.
#include "platform/scene/describe.h"

class LoadingRotation : public rr::ComponentOf<LoadingRotation> {
    RR_COMPONENT(LoadingRotation)
  public:
    static constexpr float kDegreesPerFrame = -3.0f;

    rr::EntityRef LoadinBg; // the emblem to spin

    void validate(std::vector<std::string>& problems) const override;
    void update() override;
};
