#pragma once
// The back key of the menu scene (Escape, a phone's back key, a gamepad's B). While the on-screen
// back button shows, it steps back through the panels; once a step has hidden the button (the main
// menu), the next back key quits the app.
#include <vector>

#include "platform/scene/describe.h"

// One back step: while `DeactivateMenu` shows, the back key returns to `ActivateMenu`.
struct ActivateAndDeactivateMenu {
    rr::EntityRef DeactivateMenu;
    rr::EntityRef ActivateMenu;
    // Also hide the back button, so that the next back key quits the app.
    bool isDisable = false;

    static void describe(rr::RecordDescribe<ActivateAndDeactivateMenu>& d) {
        d.field("DeactivateMenu", &ActivateAndDeactivateMenu::DeactivateMenu);
        d.field("ActivateMenu", &ActivateAndDeactivateMenu::ActivateMenu);
        d.field("isDisable", &ActivateAndDeactivateMenu::isDisable);
    }
};

class BackButtonHandler : public rr::ComponentOf<BackButtonHandler> {
    RR_COMPONENT(BackButtonHandler)
  public:
    // Tried in order, all in one call: order them from the outermost panel inwards for one panel
    // per key press.
    std::vector<ActivateAndDeactivateMenu> MenusCombinations;
    rr::EntityRef backButton;

    void update() override;
    // Applies every back step whose panel shows (the on-screen back button's operation too).
    void Action();
};
