#pragma once
// Jolts the camera by random offsets for as many seconds as other components ask for: assigning
// `shake` starts a shake or replaces the time left of one that runs.
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class CameraShake : public rr::ComponentOf<CameraShake> {
    RR_COMPONENT(CameraShake)
  public:
    // The shaken pose; the component's own when empty. It must sit below the pose PlayerCamera
    // moves, or the two would overwrite each other.
    rr::EntityRef camTransform;
    // Remaining shake time in seconds.
    float shake = 0;
    // Radius of the random offset, in units.
    float shakeAmount = 0.7f;
    // Seconds of shake used up per second.
    float decreaseFactor = 1;
    static inline rr::Singleton<CameraShake> Static{"CameraShake.Static"};

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    rr::Vec3 originalPos;
};
