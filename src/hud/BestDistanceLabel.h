#pragma once
// Writes the stored best distance into the best-distance banner's text when the run starts, and
// keeps the banner away on a first run, which has no best yet.
#include "platform/scene/describe.h"

class BestDistanceLabel : public rr::ComponentOf<BestDistanceLabel> {
    RR_COMPONENT(BestDistanceLabel)
  public:
    void start() override;
};
