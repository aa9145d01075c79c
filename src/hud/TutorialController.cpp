/*
 * Hides the tutorial panel, shows the HUD and sets isGameStarted, the flag the HUD's distance
 * counter waits for.
 */
#include "hud/TutorialController.h"

#include "gameplay/GameController.h"
#include "progress/StoredValues.h"

using namespace rr;

void TutorialController::describe(Describe<TutorialController>& d) {
    d.field("hud", &TutorialController::hud);
    d.field("tutorial_info", &TutorialController::tutorial_info);
    d.op("Show_Info", &TutorialController::Show_Info);
}
RR_REGISTER_COMPONENT(TutorialController)

void TutorialController::start() {
    // With the limit at 6, a stored count of 5 still leaves the tutorial up and 6 skips it.
    if (StoredValues::getInt("Infocount") >= kRunsBeforeSkipping) Show_Info();
}

void TutorialController::Show_Info() {
    if (Entity* h = hud.get()) h->setActive(true);
    if (Entity* t = tutorial_info.get()) t->setActive(false);
    if (GameController* gc = GameController::Static.need("TutorialController.Show_Info"))
        gc->isGameStarted = true;
}
