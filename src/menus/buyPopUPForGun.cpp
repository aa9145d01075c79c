/*
 * Hands the gun pop-up's two buttons to ShowroomStock, which holds the rules of the sale. Which
 * gun and what price come from the statics Gunselection::GunIndex and PlayerCost, so both must be
 * right before "YES" is pressed.
 */
#include "menus/buyPopUPForGun.h"

#include "menus/Gunselection.h"
#include "menus/ShowroomStock.h"
#include "progress/StoredKeys.h"

using namespace rr;

void buyPopUPForGun::describe(Describe<buyPopUPForGun>& d) {
    d.field("gunSelectionMenuParent", &buyPopUPForGun::gunSelectionMenuParent);
    d.field("buyPopUpMenuParent", &buyPopUPForGun::buyPopUpMenuParent);
    d.field("SelectBtn", &buyPopUPForGun::SelectBtn);
    d.field("BuyBtn", &buyPopUPForGun::BuyBtn);
    d.field("gunMeshObjectParent", &buyPopUPForGun::gunMeshObjectParent);
    d.staticField("PlayerCost", &buyPopUPForGun::PlayerCost);
    d.op("OnButtonClick", &buyPopUPForGun::OnButtonClick);
}
RR_REGISTER_COMPONENT(buyPopUPForGun)

void buyPopUPForGun::OnButtonClick(const std::string& ButtonName) {
    ShowroomStock::PopUp p{gunSelectionMenuParent, buyPopUpMenuParent, SelectBtn, BuyBtn,
                           gunMeshObjectParent};
    if (ButtonName == "YES") {
        Entity* panel = gunSelectionMenuParent.get();
        // May be null, in which case the purchase still goes ahead and only the page is not
        // redrawn.
        Gunselection* room = panel ? panel->getComponent<Gunselection>() : nullptr;
        ShowroomStock::confirm(
            p, Gunselection::GunIndex, PlayerCost, StoredKeys::gunindex,
            [room] {
                // Runs only after a sale, with the flag already stored, and before confirm()
                // returns, so the captured pointer is not kept.
                if (room) room->showPage();
            },
            "buyPopUPForGun");
    } else if (ButtonName == "NO")
        ShowroomStock::decline(p, "buyPopUPForGun");
}
