#pragma once
// Spins an object at a constant rate per frame (not per second): each time it is enabled, and then
// every frame, the object turns about its own axes by `_rotation`.
#include "platform/scene/describe.h"

class ObjectRotator : public rr::ComponentOf<ObjectRotator> {
    RR_COMPONENT(ObjectRotator)
  public:
    rr::Vec3 _rotation;         // Euler degrees per frame, about the object's own axes
    rr::EntityRef objtransform; // the object to spin

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void update() override;

  private:
    void turn();
};
