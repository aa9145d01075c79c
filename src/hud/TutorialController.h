#pragma once
// Skips the tutorial at once for a player who has started more than five runs; otherwise the
// tutorial stays until its Show_Info() is called (by the panel's button or by the start prompt).
#include "platform/scene/describe.h"

class TutorialController : public rr::ComponentOf<TutorialController> {
    RR_COMPONENT(TutorialController)
  public:
    static constexpr int32_t kRunsBeforeSkipping = 6;

    rr::EntityRef hud;
    rr::EntityRef tutorial_info;

    void start() override;
    void Show_Info();
};
