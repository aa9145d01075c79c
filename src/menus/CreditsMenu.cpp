/*
 * Swaps the credits panel and the main menu, one hidden as the other is shown, with a click sound
 * for either direction; a button name other than "Back" or "Credits" changes nothing.
 */
#include "menus/CreditsMenu.h"

#include "presentation/SoundController.h"

using namespace rr;

void CreditsMenu::describe(Describe<CreditsMenu>& d) {
    d.field("CreditsMenuParent", &CreditsMenu::CreditsMenuParent);
    d.field("MainMenuParent", &CreditsMenu::MainMenuParent);
    d.op("OnButtonClick", &CreditsMenu::OnButtonClick);
}
RR_REGISTER_COMPONENT(CreditsMenu)

void CreditsMenu::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName == "Back") {
        setActive(CreditsMenuParent, false);
        setActive(MainMenuParent, true);
        SoundController::Click("CreditsMenu");
    } else if (ButtonName == "Credits") {
        setActive(MainMenuParent, false);
        setActive(CreditsMenuParent, true);
        SoundController::Click("CreditsMenu");
    }
}
