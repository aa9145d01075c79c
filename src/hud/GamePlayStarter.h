#pragma once
// Starts the run 2.5 s after the driving scene loads: the HUD replaces the information panel, and
// the run's clock and spawning begin. Counts the runs started in "Infocount".
#include "platform/scene/describe.h"

class GamePlayStarter : public rr::ComponentOf<GamePlayStarter> {
    RR_COMPONENT(GamePlayStarter)
  public:
    static constexpr float kStartDelay = 2.5f;

    rr::EntityRef hud;
    rr::EntityRef tutorial_info;

    void start() override;
    void Show_Info();
};
