#pragma once
// A small health bar floating in the world (over a clinging zombie): it shows the fill amount of an
// Image that holds the health, by stretching its fill mesh, and turns to face the camera.
#include "platform/scene/describe.h"
#include "platform/ui/image.h"

class HealthBar3D : public rr::ComponentOf<HealthBar3D> {
    RR_COMPONENT(HealthBar3D)
public:
    rr::Ref<rr::Image> source;
    rr::EntityRef fill;
    // Full width of the fill, in units.
    float width = 0.8f;

    void lateUpdate() override;
};
