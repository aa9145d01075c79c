#pragma once
// The vehicle showroom's insufficient-coins panel: "ok" leads on to the coin shop.
#include <string>

#include "platform/scene/describe.h"

class UnsufficentCoinsForPlayerselection : public rr::ComponentOf<UnsufficentCoinsForPlayerselection> {
    RR_COMPONENT(UnsufficentCoinsForPlayerselection)
  public:
    rr::EntityRef UnsufficentCoinsForPlayerselectionMenu;
    rr::EntityRef InAppMenuParent;

    void OnButtonClick(const std::string& ButtonName);
};
