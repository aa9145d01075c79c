#pragma once
// Jolts the camera for as many seconds as other components ask for (assigning `shake`).
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class CameraShake : public rr::ComponentOf<CameraShake> {
    RR_COMPONENT(CameraShake)
  public:
    static inline rr::Singleton<CameraShake> Static{"CameraShake.Static"};
    // Remaining shake time in seconds; assigning it starts (or replaces) a shake.
    float shake = 0;

    void awake() override;
};
