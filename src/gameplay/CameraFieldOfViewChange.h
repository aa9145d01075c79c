#pragma once
// Eases the camera's field of view towards a target: the nitrous boost widens it to 90 degrees
// and its end brings it back to where it rested.
#include "platform/core/singleton.h"
#include "platform/render/camera.h"
#include "platform/scene/describe.h"

class CameraFieldOfViewChange : public rr::ComponentOf<CameraFieldOfViewChange> {
    RR_COMPONENT(CameraFieldOfViewChange)
  public:
    float targetFiledOfViewValue = 90;
    // Easing rate per second.
    float SpeedtoChange = 1;
    static inline rr::Singleton<CameraFieldOfViewChange> Static{"CameraFieldOfViewChange.Static"};

    void start() override;
    void update() override;
    void SmoothChangeFov(float target) { targetFiledOfViewValue = target; }
    void Reset() { targetFiledOfViewValue = currentFOV; }

  private:
    rr::Ref<rr::Camera> thisCamera;
    float currentFOV = 0;
    float incrementCount = 0;
};
