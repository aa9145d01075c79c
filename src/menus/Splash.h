#pragma once
// The way into the advertisement test scene: 5 s after it starts, "SampleScene" loads. Only the
// developers' launcher scene holds it, never a scene a player passes through.
#include "platform/scene/describe.h"

class Splash : public rr::ComponentOf<Splash> {
    RR_COMPONENT(Splash)
  public:
    static constexpr float kDelay = 5;
    void start() override;

  private:
    rr::TimedSequence loadTestScene();
};
