#pragma once
// On a trigger volume of a road segment: when the vehicle passes, moves a segment forward by two
// segment lengths, so that two segments leapfrog each other and the road never ends.
#include "platform/scene/describe.h"

class Waygenerator : public rr::ComponentOf<Waygenerator> {
    RR_COMPONENT(Waygenerator)
  public:
    float Distance = 0;
    rr::EntityRef Way;

    void onTriggerEnter(rr::Collider& other) override;

  private:
    bool isMove = false;
};
