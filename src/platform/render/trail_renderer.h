#pragma once
// TrailRenderer: a ribbon left behind a moving entity (skid marks). Its enabled flag switches it.
#include "platform/scene/describe.h"

namespace rr {

class TrailRenderer : public ComponentOf<TrailRenderer> {
    RR_COMPONENT(TrailRenderer)
  public:
    float time = 1.5f; // seconds a point of the trail lasts
    float width = 0.25f;
    Vec3 color{0.08f, 0.08f, 0.08f};
};

} // namespace rr
