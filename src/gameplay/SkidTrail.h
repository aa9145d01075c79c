#pragma once
// A skid mark: while it hangs below its vehicle nothing happens; once detached it stays at full
// colour for persistTime seconds, fades out over fadeDuration seconds and is removed. Its look is
// the TrailRenderer on its entity, whose alpha the fade lowers.
#include "platform/scene/describe.h"

class SkidTrail : public rr::ComponentOf<SkidTrail> {
    RR_COMPONENT(SkidTrail)
  public:
    void start() override;

  private:
    rr::TimedSequence fade();

    float persistTime = 5;
    float fadeDuration = 3;
    float startAlpha = 1;
};
