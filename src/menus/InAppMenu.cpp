/*
 * Handles the buttons of the coin shop panel: the three buy buttons only log and click, and "Back"
 * returns to the main menu.
 */
#include "menus/InAppMenu.h"

#include "platform/core/log.h"
#include "presentation/SoundController.h"

using namespace rr;

void InAppMenu::describe(Describe<InAppMenu>& d) {
    d.field("InAppMenuParent", &InAppMenu::InAppMenuParent);
    d.field("MainMenuParent", &InAppMenu::MainMenuParent);
    d.op("OnButtonClicked", &InAppMenu::OnButtonClicked);
}
RR_REGISTER_COMPONENT(InAppMenu)

void InAppMenu::OnButtonClicked(const std::string& ButtonName) {
    // The names share the prefix "Buy", so substr(3) leaves the number: "Buy2" logs "button2 is
    // Clicked".
    if (ButtonName == "Buy1" || ButtonName == "Buy2" || ButtonName == "Buy3") {
        // No purchase takes place here: the game sells no coins.
        logLine("button" + ButtonName.substr(3) + " is Clicked");
        SoundController::Click("InAppMenu");
    } else if (ButtonName == "Back") {
        setActive(InAppMenuParent, false);
        setActive(MainMenuParent, true);
        SoundController::Click("InAppMenu");
    }
}
