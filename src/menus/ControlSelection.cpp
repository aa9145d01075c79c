/*
 * Takes the steering choice, stores it and loads the loading scene, or goes back to the equipment
 * panel. Both layouts go through startRun() and differ only in the value stored. A name it does
 * not know does nothing, not even a click sound.
 */
#include "menus/ControlSelection.h"

#include "platform/scene/scene_manager.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

void ControlSelection::describe(Describe<ControlSelection>& d) {
    d.field("LoadingMenuParent", &ControlSelection::LoadingMenuParent);
    d.field("ControlSelectionParent", &ControlSelection::ControlSelectionParent);
    d.field("TotalCoinsParent", &ControlSelection::TotalCoinsParent);
    d.field("EquipmentMenu", &ControlSelection::EquipmentMenu);
    d.op("OnButtonClick", &ControlSelection::OnButtonClick);
}
RR_REGISTER_COMPONENT(ControlSelection)

void ControlSelection::OnButtonClick(const std::string& ButtonName) {
    if (ButtonName == "TiltLayout") {
        startRun(StoredKeys::kControlTilt);
    } else if (ButtonName == "ButtonLayout") {
        startRun(StoredKeys::kControlButtons);
    } else if (ButtonName == "Back") {
        SoundController::Click("ControlSelection");
        setActive(ControlSelectionParent, false);
        setActive(EquipmentMenu, true);
    }
}

void ControlSelection::startRun(int32_t control) {
    SoundController::Click("ControlSelection");
    setActive(LoadingMenuParent, true);
    setActive(ControlSelectionParent, false);
    setActive(TotalCoinsParent, false);
    // Stored before the scene load is requested, so that code in the next scene can already read
    // the new choice.
    StoredKeys::control.set(control);
    SceneManager::loadScene("LoadingScen");
}
