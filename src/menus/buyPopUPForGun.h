#pragma once
// The gun showroom's purchase confirmation: "YES" buys the gun shown for PlayerCost, selects it, and
// shows it as owned on the showroom's page at once; "NO" goes back to the showroom. Only gun 1 and 2
// are for sale.
#include <string>

#include "platform/scene/describe.h"

class buyPopUPForGun : public rr::ComponentOf<buyPopUPForGun> {
    RR_COMPONENT(buyPopUPForGun)
  public:
    rr::EntityRef gunSelectionMenuParent;
    rr::EntityRef buyPopUpMenuParent;
    // The showroom's own buttons for an owned and for a locked gun.
    rr::EntityRef SelectBtn;
    rr::EntityRef BuyBtn;
    rr::EntityRef gunMeshObjectParent;
    // The price under confirmation; set by the showroom before it opens the pop-up.
    static inline int PlayerCost = 0;

    void OnButtonClick(const std::string& ButtonName);
};
