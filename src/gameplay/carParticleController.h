#pragma once
// The vehicle's boost effects (flames and the like), switched on and off together.
#include <vector>

#include "platform/core/singleton.h"
#include "platform/scene/describe.h"

class carParticleController : public rr::ComponentOf<carParticleController> {
    RR_COMPONENT(carParticleController)
  public:
    std::vector<rr::EntityRef> ObjectsToEnable;
    static inline rr::Singleton<carParticleController> Static{"carParticleController.Static"};

    void onEnable() override;
    void SwithchNitrousEffect(bool value);
};
