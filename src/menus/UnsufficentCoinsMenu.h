#pragma once
// The gun showroom's insufficient-coins panel: "Ok" leads on to the coin shop.
#include <string>

#include "platform/scene/describe.h"

class UnsufficentCoinsMenu : public rr::ComponentOf<UnsufficentCoinsMenu> {
    RR_COMPONENT(UnsufficentCoinsMenu)
  public:
    rr::EntityRef InAppMenuParent;
    rr::EntityRef UnsufficentMenu;

    void OnButtonClick(const std::string& ButtonName);
};
