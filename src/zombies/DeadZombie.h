#pragma once
// The corpse left by a zombie the vehicle ran over: it throws its ragdoll bodies forward along the
// road and shakes the camera; the zombie that made it removes it 1.1 s later.
#include "platform/physics/rigidbody.h"
#include "platform/scene/describe.h"

class DeadZombie : public rr::ComponentOf<DeadZombie> {
    RR_COMPONENT(DeadZombie)
  public:
    static constexpr float kShake = 0.6f;

    float Force = 0;
    rr::Ref<rr::Rigidbody> rb;

    void start() override;
};
