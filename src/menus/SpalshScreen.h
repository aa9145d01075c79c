#pragma once
// The splash: the maker's logo for 2 s (less if the player touches the screen), then the menu. From
// here on the screen is kept awake for the rest of the app run.
#include "platform/scene/describe.h"

class SpalshScreen : public rr::ComponentOf<SpalshScreen> {
    RR_COMPONENT(SpalshScreen)
  public:
    static constexpr float kMenuDelay = 2;
    // The logo; the scene shows it, this component never touches it.
    rr::EntityRef logo;

    void start() override;
    void update() override;
    void loadMenuLevel();
};
