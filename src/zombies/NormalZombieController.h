/*
 * Declares a zombie whose update() follows PresentState, while a trigger contact or a mouse press
 * moves that state from walking to dead.
 */
#pragma once
// The plain roadside zombie: walks straight ahead and dies only when the vehicle runs it over.
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/describe.h"

class NormalZombieController : public rr::ComponentOf<NormalZombieController> {
    RR_COMPONENT(NormalZombieController)
  public:
    // The order must match the names passed to enumField() in describe(), which start with walk.
    enum class ZombieStates { walk = 0, dead = 1, none = 2 };
    static constexpr float kCorpseSeconds = 1.1f;

    float moveSpeed = 0;
    rr::Ref<rr::Animator> ZombieAnim;
    rr::EntityRef DeadZombie;
    ZombieStates PresentState = ZombieStates::walk;

    void start() override;
    void update() override;
    void onTriggerEnter(rr::Collider& other) override;
    void onMouseDown() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    rr::EntityRef thistrans;
    rr::Ref<rr::Rigidbody> rigidbody;
    rr::Ref<rr::Collider> collider;
    rr::EntityRef thisTransform;
    // Set by the first vehicle contact and never reset, so later contacts pay nothing.
    bool runOver = false;
};
