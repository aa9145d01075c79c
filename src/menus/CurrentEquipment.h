#pragma once
// The equipment panel: shows the selected vehicle and gun (following the stored selection within a
// frame of any change) and leads to the showrooms and to the start of a run.
#include <string>
#include <vector>

#include "platform/scene/describe.h"

class CurrentEquipment : public rr::ComponentOf<CurrentEquipment> {
    RR_COMPONENT(CurrentEquipment)
  public:
    rr::EntityRef MainMenuParent;
    rr::EntityRef PlayerSelectionmenuParent;
    rr::EntityRef currentequpmentmenu;
    rr::EntityRef Gunselectionparent;
    // The first panel of the run set-up (the level panel here).
    rr::EntityRef ControlSelectionMenu;
    rr::EntityRef vehicleMeshObjectParent;
    rr::EntityRef gunMeshObjectParent;
    // One picture per gun and per vehicle, indexed like the stored selection.
    std::vector<rr::EntityRef> gunimages;
    std::vector<rr::EntityRef> vehicle;

    void update() override;
    void OnButtunClick(const std::string& ButtonName);
    void validate(std::vector<std::string>& problems) const override;
};
