#pragma once
// Flies a bullet straight out to its own left or right, at Speed x 10 units per second.
#include "platform/scene/describe.h"

class BulletController : public rr::ComponentOf<BulletController> {
    RR_COMPONENT(BulletController)
  public:
    enum class BulletMove { left = 0, right = 1 };

    float Speed = 0.5f;
    BulletMove PresentMoveSide = BulletMove::left;

    void update() override;
};
