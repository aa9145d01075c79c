#pragma once
// The short loading scene in front of every run: asks for the loading-screen interstitial (which
// the driving scene shows when it starts) and loads the driving scene at once.
#include "platform/scene/describe.h"

class LoadingScen : public rr::ComponentOf<LoadingScen> {
    RR_COMPONENT(LoadingScen)
  public:
    void start() override;
};
