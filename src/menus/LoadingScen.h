#pragma once
// The short loading scene in front of every run: asks for the loading-screen interstitial (which
// the driving scene shows when it starts) and loads the chosen level at once: the scene named by
// levelSelection::levelName when the build holds it, the first level otherwise.
#include "platform/scene/describe.h"

class LoadingScen : public rr::ComponentOf<LoadingScen> {
    RR_COMPONENT(LoadingScen)
  public:
    static inline const char* kFirstLevel = "GamePlay";
    void start() override;
};
