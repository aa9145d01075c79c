/*
 * Swaps the notice for the coin shop's panel on its one button, then clicks.
 */
#include "menus/UnsufficentCoinsMenu.h"

#include "presentation/SoundController.h"

using namespace rr;

void UnsufficentCoinsMenu::describe(Describe<UnsufficentCoinsMenu>& d) {
    d.field("InAppMenuParent", &UnsufficentCoinsMenu::InAppMenuParent);
    d.field("UnsufficentMenu", &UnsufficentCoinsMenu::UnsufficentMenu);
    d.op("OnButtonClick", &UnsufficentCoinsMenu::OnButtonClick);
}
RR_REGISTER_COMPONENT(UnsufficentCoinsMenu)

void UnsufficentCoinsMenu::OnButtonClick(const std::string& ButtonName) {
    // Case matters: "Ok" with a capital, unlike the "ok" of UnsufficentCoinsForPlayerselection.
    // Other names are ignored.
    if (ButtonName != "Ok") return;
    setActive(InAppMenuParent, true);
    setActive(UnsufficentMenu, false);
    SoundController::Click("UnsufficentCoinsMenu");
}
