#pragma once
// The chase camera: follows the vehicle's camera target along the road at a fixed height and
// offset, and when the vehicle is destroyed levels the view and glides on, slowing to a stop.
#include "platform/scene/describe.h"

class PlayerCamera : public rr::ComponentOf<PlayerCamera> {
    RR_COMPONENT(PlayerCamera)
  public:
    enum class CameraStates { intro = 0, gameplay = 1, gameEnd = 2 };

    // The pose the camera follows (the vehicle's camera target).
    static inline rr::EntityRef targetTrans;
    rr::EntityRef camera;
    // x and z are added to the target's; y is the camera's own height.
    rr::Vec3 offset;
    static inline CameraStates currentCamState = CameraStates::intro;
    float TimeToStart = 0;
    float timeticks = 0;

    // Share of the glide speed lost every frame after the vehicle's end.
    static constexpr float kGlideDecay = 0.005f;
    static constexpr float kGlideSpeed = 4.0f;

    void start() override;
    void lateUpdate() override;

  private:
    float speed = 1;
    rr::EntityRef thisTransform;
};
