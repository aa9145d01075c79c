#pragma once
// A small health bar floating in the world (over a clinging zombie): it shows the fill amount of an
// Image that holds the health, by stretching its fill mesh, turns to face the camera and, given a
// head, keeps centred over it as the body sways.
#include "platform/scene/describe.h"
#include "platform/ui/image.h"

class HealthBar3D : public rr::ComponentOf<HealthBar3D> {
    RR_COMPONENT(HealthBar3D)
  public:
    rr::Ref<rr::Image> source;
    rr::EntityRef fill;
    // Full width of the fill, in units.
    float width = 0.8f;
    // What it floats over, and how high above that entity's origin.
    rr::EntityRef head;
    float above = 0.45f;

    void lateUpdate() override;
};
