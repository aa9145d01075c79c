#pragma once
// AntiAliasing: on a camera's entity, its enabled flag smooths that camera's edges with a
// post-process pass (FXAA). Without an enabled one no post pass runs.
#include "platform/scene/describe.h"

namespace rr {

class AntiAliasing : public ComponentOf<AntiAliasing> {
    RR_COMPONENT(AntiAliasing)
  public:
    // Whether its camera's edges are smoothed now: it is on and the quality setting allows it.
    bool smooths() const;
};

} // namespace rr
