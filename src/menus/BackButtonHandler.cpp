/*
 * Turns a press of the back key into the panel changes listed in MenusCombinations, or into
 * quitting when the back button is hidden or unassigned.
 */
#include "menus/BackButtonHandler.h"

#include "menus/KeyBindingsMenu.h"
#include "platform/app/application.h"
#include "platform/input/input.h"

using namespace rr;

void BackButtonHandler::describe(Describe<BackButtonHandler>& d) {
    d.field("MenusCombinations", &BackButtonHandler::MenusCombinations);
    d.field("backButton", &BackButtonHandler::backButton);
    d.op("Action", &BackButtonHandler::Action);
}
RR_REGISTER_COMPONENT(BackButtonHandler)

void BackButtonHandler::update() {
    // An open keys panel takes the back key for itself.
    if (!Input::getKeyDown("Escape") || KeyBindingsMenu::ownsBackKey()) return;
    Entity* button = backButton.get();
    if (!button || !button->activeSelf()) {
        Application::quit();
        return;
    }
    Action();
}

void BackButtonHandler::Action() {
    // Each step sees what earlier ones changed: with C to B listed before B to A, one call goes
    // from C to A; listed the other way round, it stops at B.
    for (const ActivateAndDeactivateMenu& step : MenusCombinations) {
        Entity* from = step.DeactivateMenu.get();
        if (!from || !from->activeSelf()) continue;
        setActive(step.ActivateMenu, true);
        from->setActive(false);
        if (step.isDisable) setActive(backButton, false);
    }
}
