#pragma once
// The coin shop: three offers, none of them on sale (their buttons only say so in the log), and the
// way back to the main menu.
#include <string>

#include "platform/scene/describe.h"

class InAppMenu : public rr::ComponentOf<InAppMenu> {
    RR_COMPONENT(InAppMenu)
  public:
    rr::EntityRef InAppMenuParent;
    rr::EntityRef MainMenuParent;

    void OnButtonClicked(const std::string& ButtonName);
};
