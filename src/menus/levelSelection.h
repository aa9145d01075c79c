#pragma once
// The level panel: each level button remembers its scene for the loading scene and opens the
// steering-choice panel. The choice lives for the app run only; it is not stored.
#include <string>

#include "platform/scene/describe.h"

class levelSelection : public rr::ComponentOf<levelSelection> {
    RR_COMPONENT(levelSelection)
  public:
    // The scene of the chosen level; empty until a level is chosen.
    static inline std::string levelName;
    rr::EntityRef ControlSelection;
    rr::EntityRef LevelSelectionParent;

    void OnButtonClick(const std::string& ButtonName);
};
