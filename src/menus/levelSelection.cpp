/*
 * Turns a level button's name into the scene to load, keeps that in the static levelName and swaps
 * the level panel for the control panel.
 */
#include "menus/levelSelection.h"

#include "presentation/SoundController.h"

using namespace rr;

void levelSelection::describe(Describe<levelSelection>& d) {
    d.staticField("levelName", &levelSelection::levelName);
    d.field("ControlSelection", &levelSelection::ControlSelection);
    d.field("LevelSelectionParent", &levelSelection::LevelSelectionParent);
    d.op("OnButtonClick", &levelSelection::OnButtonClick);
}
RR_REGISTER_COMPONENT(levelSelection)

void levelSelection::OnButtonClick(const std::string& ButtonName) {
    const char* scene = ButtonName == "Level1"   ? "GamePlay"
                        : ButtonName == "Level2" ? "cityGameplay"
                        : ButtonName == "Level3" ? "NightGameplay"
                                                 : nullptr;
    // An unknown name leaves the panels and the previous choice as they were, and no click sounds.
    if (!scene) return;
    levelName = scene;
    setActive(ControlSelection, true);
    setActive(LevelSelectionParent, false);
    SoundController::Click("levelSelection");
}
