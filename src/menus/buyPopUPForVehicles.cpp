/*
 * Passes the vehicle pop-up's "YES" and "NO" to ShowroomStock::confirm() and decline(), and does
 * nothing for other names. The purchase takes its item from Playerselection::vehicleIndex and its
 * price from PlayerCost, both static, so the two must describe the same vehicle when "YES" is
 * pressed.
 */
#include "menus/buyPopUPForVehicles.h"

#include "menus/Playerselection.h"
#include "menus/ShowroomStock.h"
#include "progress/StoredKeys.h"

using namespace rr;

void buyPopUPForVehicles::describe(Describe<buyPopUPForVehicles>& d) {
    d.field("PlayerSelectionMenuParent", &buyPopUPForVehicles::PlayerSelectionMenuParent);
    d.field("buyPopUpMenuParent", &buyPopUPForVehicles::buyPopUpMenuParent);
    d.field("SelectBtn", &buyPopUPForVehicles::SelectBtn);
    d.field("BuyBtn", &buyPopUPForVehicles::BuyBtn);
    d.field("vehicleMeshObjectParent", &buyPopUPForVehicles::vehicleMeshObjectParent);
    d.staticField("PlayerCost", &buyPopUPForVehicles::PlayerCost);
    d.op("OnButtonClick", &buyPopUPForVehicles::OnButtonClick);
}
RR_REGISTER_COMPONENT(buyPopUPForVehicles)

void buyPopUPForVehicles::OnButtonClick(const std::string& ButtonName) {
    ShowroomStock::PopUp p{PlayerSelectionMenuParent, buyPopUpMenuParent, SelectBtn, BuyBtn,
                           vehicleMeshObjectParent};
    if (ButtonName == "YES") {
        Entity* panel = PlayerSelectionMenuParent.get();
        // Looked up at each press; without it the sale is unaffected and just the redraw is
        // skipped.
        Playerselection* room = panel ? panel->getComponent<Playerselection>() : nullptr;
        ShowroomStock::confirm(
            p, Playerselection::vehicleIndex, PlayerCost, StoredKeys::VehicleIndex,
            [room] {
                // Called by confirm() once the vehicle is owned and selected, so the page is
                // redrawn from the new state.
                if (room) room->showPage();
            },
            "buyPopUPForVehicles");
    } else if (ButtonName == "NO")
        ShowroomStock::decline(p, "buyPopUPForVehicles");
}
