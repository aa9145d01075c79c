#pragma once
// The vehicle showroom's purchase confirmation: "YES" buys the vehicle shown for PlayerCost, selects
// it, and shows it as owned on the showroom's page at once; "NO" goes back to the showroom. Only
// vehicle 1 and 2 are for sale.
#include <string>

#include "platform/scene/describe.h"

class buyPopUPForVehicles : public rr::ComponentOf<buyPopUPForVehicles> {
    RR_COMPONENT(buyPopUPForVehicles)
  public:
    rr::EntityRef PlayerSelectionMenuParent;
    rr::EntityRef buyPopUpMenuParent;
    // The showroom's own buttons for an owned and for a locked vehicle.
    rr::EntityRef SelectBtn;
    rr::EntityRef BuyBtn;
    rr::EntityRef vehicleMeshObjectParent;
    // The price under confirmation; set by the showroom before it opens the pop-up.
    static inline int PlayerCost = 0;

    void OnButtonClick(const std::string& ButtonName);
};
