#pragma once
// The steering-choice panel, the last step before a run: tilt or the left and right buttons. The
// choice is stored, and the loading scene starts the run.
#include <string>

#include "platform/scene/describe.h"

class ControlSelection : public rr::ComponentOf<ControlSelection> {
    RR_COMPONENT(ControlSelection)
  public:
    rr::EntityRef LoadingMenuParent;
    rr::EntityRef ControlSelectionParent;
    rr::EntityRef TotalCoinsParent;
    rr::EntityRef EquipmentMenu;

    void OnButtonClick(const std::string& ButtonName);

  private:
    void startRun(int32_t control);
};
