/*
 * Closes the notice and opens the coin shop's panel when its button is pressed, with a click
 * sound.
 */
#include "menus/UnsufficentCoinsForPlayerselection.h"

#include "presentation/SoundController.h"

using namespace rr;

void UnsufficentCoinsForPlayerselection::describe(Describe<UnsufficentCoinsForPlayerselection>& d) {
    d.field("UnsufficentCoinsForPlayerselectionMenu",
            &UnsufficentCoinsForPlayerselection::UnsufficentCoinsForPlayerselectionMenu);
    d.field("InAppMenuParent", &UnsufficentCoinsForPlayerselection::InAppMenuParent);
    d.op("OnButtonClick", &UnsufficentCoinsForPlayerselection::OnButtonClick);
}
RR_REGISTER_COMPONENT(UnsufficentCoinsForPlayerselection)

void UnsufficentCoinsForPlayerselection::OnButtonClick(const std::string& ButtonName) {
    // The comparison is case-sensitive: this panel answers "ok", while UnsufficentCoinsMenu
    // answers "Ok". The scene's button has to send this exact spelling, as any other name does
    // nothing.
    if (ButtonName != "ok") return;
    SoundController::Click("UnsufficentCoinsForPlayerselection");
    setActive(UnsufficentCoinsForPlayerselectionMenu, false);
    setActive(InAppMenuParent, true);
}
