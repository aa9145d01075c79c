#pragma once
// Spins four wheels of a vehicle on show at a steady 800 degrees a second, whatever it does.
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class RotationTyre : public rr::ComponentOf<RotationTyre> {
    RR_COMPONENT(RotationTyre)
  public:
    static constexpr float kDegreesPerSecond = 800;

    // The last one created.
    static inline rr::Singleton<RotationTyre> _instance{"RotationTyre._instance"};
    rr::EntityRef Front;
    rr::EntityRef Rear;
    rr::EntityRef L_REAR;
    rr::EntityRef RR;
    bool a = true;

    void awake() override;
    void update() override;
};
