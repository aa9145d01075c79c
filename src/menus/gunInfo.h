#pragma once
// A small panel that reveals its three info entities one call at a time.
#include "platform/scene/describe.h"

class gunInfo : public rr::ComponentOf<gunInfo> {
    RR_COMPONENT(gunInfo)
  public:
    // The first is shown from the start; the second and third follow the second and third call.
    rr::EntityRef S1;
    rr::EntityRef S2;
    rr::EntityRef S3;
    // Calls of GunInfoFunction so far.
    int32_t a = 0;

    void start() override;
    void GunInfoFunction();
};
