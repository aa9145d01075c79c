/*
 * Keeps the pictures of the equipment panel in step with the stored selection and switches from
 * this panel to its neighbours. The showrooms need not notify it, because update() reads the
 * selection afresh each frame. Its buttons also decide which 3D stage, vehicle or gun, is switched
 * on for the next panel.
 */
#include "menus/CurrentEquipment.h"

#include "menus/ShowroomStock.h"
#include "presentation/SoundController.h"
#include "progress/StoredKeys.h"

using namespace rr;

void CurrentEquipment::describe(Describe<CurrentEquipment>& d) {
    d.field("MainMenuParent", &CurrentEquipment::MainMenuParent);
    d.field("PlayerSelectionmenuParent", &CurrentEquipment::PlayerSelectionmenuParent);
    d.field("currentequpmentmenu", &CurrentEquipment::currentequpmentmenu);
    d.field("Gunselectionparent", &CurrentEquipment::Gunselectionparent);
    d.field("ControlSelectionMenu", &CurrentEquipment::ControlSelectionMenu);
    d.field("vehicleMeshObjectParent", &CurrentEquipment::vehicleMeshObjectParent);
    d.field("gunMeshObjectParent", &CurrentEquipment::gunMeshObjectParent);
    d.field("gunimages", &CurrentEquipment::gunimages);
    d.field("vehicle", &CurrentEquipment::vehicle);
    d.op("OnButtunClick", &CurrentEquipment::OnButtunClick);
}
RR_REGISTER_COMPONENT(CurrentEquipment)

namespace {

// The messages in validate() spell out the 3, so change them together with this value.
constexpr size_t kMinPictures = 3;

} // namespace

void CurrentEquipment::validate(std::vector<std::string>& problems) const {
    // Both lists are checked in one pass, so one run reports both problems. More than three
    // pictures is accepted.
    if (gunimages.size() < kMinPictures)
        problems.push_back("gunimages needs a picture for each of the 3 guns");
    if (vehicle.size() < kMinPictures)
        problems.push_back("vehicle needs a picture for each of the 3 vehicles");
}

void CurrentEquipment::update() {
    ShowroomStock::showOnly(gunimages, StoredKeys::selectedGun());
    ShowroomStock::showOnly(vehicle, StoredKeys::selectedVehicle());
}

void CurrentEquipment::OnButtunClick(const std::string& ButtonName) {
    if (ButtonName == "ControlSelectionMenu") {
        // The 3D stages are left as they are on this way out; the other three buttons set both.
        setActive(ControlSelectionMenu, true);
        setActive(currentequpmentmenu, false);
        SoundController::Click("CurrentEquipment");
    } else if (ButtonName == "vehicle") {
        setActive(currentequpmentmenu, false);
        setActive(PlayerSelectionmenuParent, true);
        setActive(vehicleMeshObjectParent, true);
        SoundController::Click("CurrentEquipment");
        // The two stages exclude each other: opening one showroom clears the other's models.
        setActive(gunMeshObjectParent, false);
    } else if (ButtonName == "Gun") {
        setActive(currentequpmentmenu, false);
        setActive(Gunselectionparent, true);
        setActive(gunMeshObjectParent, true);
        SoundController::Click("CurrentEquipment");
        setActive(vehicleMeshObjectParent, false);
    } else if (ButtonName == "Back") {
        setActive(currentequpmentmenu, false);
        setActive(MainMenuParent, true);
        // The main menu shows neither stage, so both are cleared whichever was on.
        setActive(vehicleMeshObjectParent, false);
        setActive(gunMeshObjectParent, false);
        SoundController::Click("CurrentEquipment");
    }
}
