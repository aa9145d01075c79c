#pragma once
// The chase camera: follows the vehicle's camera target, and glides on after the vehicle's end.
#include "platform/scene/describe.h"

class PlayerCamera : public rr::ComponentOf<PlayerCamera> {
    RR_COMPONENT(PlayerCamera)
  public:
    enum class CameraStates { intro = 0, gameplay = 1, gameEnd = 2 };

    // The pose the camera follows (the vehicle's camera target).
    static inline rr::EntityRef targetTrans;
    static inline CameraStates currentCamState = CameraStates::intro;

    void start() override;
};
