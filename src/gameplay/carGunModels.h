#pragma once
// The vehicle's guns wear the look of the gun the player chose: each mount carries one model per
// gun that a run can use, and only the chosen one shows (following the stored choice while the
// vehicle is shown, so a display copy in the menu follows the gun showroom too).
#include <string>
#include <vector>

#include "platform/scene/describe.h"

class carGunModels : public rr::ComponentOf<carGunModels> {
    RR_COMPONENT(carGunModels)
  public:
    // The mounts' models in groups, one group per mount: entry i is the look of gun i % 3.
    std::vector<rr::EntityRef> looks;

    void start() override;
    void update() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void showChosen();
};
