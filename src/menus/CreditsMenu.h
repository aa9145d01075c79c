#pragma once
// The credits panel: who made the game and what it is built on.
#include <string>

#include "platform/scene/describe.h"

class CreditsMenu : public rr::ComponentOf<CreditsMenu> {
    RR_COMPONENT(CreditsMenu)
  public:
    rr::EntityRef CreditsMenuParent;
    rr::EntityRef MainMenuParent;

    // "Back" returns to the main menu; "Credits" (the main menu's button) opens the panel.
    void OnButtonClick(const std::string& ButtonName);
};
