#pragma once
// The HUD controller of the driving scene: the run's counters and its end.
#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class Zub_IngameUiControl : public rr::ComponentOf<Zub_IngameUiControl> {
    RR_COMPONENT(Zub_IngameUiControl)
  public:
    static inline rr::Singleton<Zub_IngameUiControl> Static{"Zub_IngameUiControl.Static"};

    void start() override;
    // Ends the run; a second call does nothing.
    void GameEnd();

  private:
    bool doOnce = false;
};
