#pragma once
// Switches the main camera's anti-aliasing pass off when it starts (a cheaper frame on slow devices).
#include "platform/scene/describe.h"

class AntiAliasDisable : public rr::ComponentOf<AntiAliasDisable> {
    RR_COMPONENT(AntiAliasDisable)
  public:
    void start() override;
};
