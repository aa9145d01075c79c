#pragma once
// The smart zombie: walks in from a verge, runs once the vehicle is near, leaps onto a free hold
// point on the vehicle's flank as it passes, and clings there draining the vehicle's health until
// it is shot off, struck by a damaging object, or run over.
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/describe.h"
#include "platform/ui/image.h"

class SmartZombieController : public rr::ComponentOf<SmartZombieController> {
    RR_COMPONENT(SmartZombieController)
  public:
    enum class ZombieStates { walk = 0, jumpToCar = 1, Attack = 2, dead = 3, none = 4, run = 5 };

    static constexpr float kRunDistance = 20;
    static constexpr float kLeapDistance = 12;
    static constexpr float kLeapRayLength = 100;
    static constexpr float kRunFactor = 5;
    static constexpr float kRemoveAfterDeath = 2.5f;
    static constexpr float kDamagingHit = 0.5f;
    static constexpr float kBloodSeconds = 0.06f;
    static constexpr float kCorpseSeconds = 1.1f;
    static constexpr float kHudBarNudge = 0.00005f;
    // The vehicle drains once per this much game time per clinging zombie: once a frame at 60 fps.
    static constexpr float kDrainInterval = 1.0f / 60.0f;

    float speed = 0;
    float moveSpeed = 0;
    rr::EntityRef zombiepositionLeft;
    rr::EntityRef zombiepositionRight;
    rr::Ref<rr::Animator> ZombieAnim;
    bool isRight = false;
    bool isLeft = false;
    rr::EntityRef PlayerTransform;
    rr::EntityRef bloodEffect;
    ZombieStates PresentState = ZombieStates::walk;
    rr::EntityRef DeadZombie;

    void start() override;
    void update() override;
    void onTriggerEnter(rr::Collider& hit) override;
    void onDisable() override;
    void onBecameInvisible() override;
    void validate(std::vector<std::string>& problems) const override;

    float barFill() const;

  private:
    void walk(float factor);
    void leap();
    void cling();
    void die(int kills, int cash);
    void detach();
    void showBar(bool on);
    void cue(const char* name);

    rr::EntityRef thistrans;
    rr::Ref<rr::Rigidbody> rigidbody;
    rr::Ref<rr::Collider> collider;
    rr::EntityRef health;
    rr::Ref<rr::Image> healthimage;
    float distance = 0;
    bool isOnce = false;
    // A kill is credited once, however often a dead zombie is struck again.
    bool credited = false;
    bool toldAttack = false;
    bool runOver = false;
    float drainClock = 0;
};
