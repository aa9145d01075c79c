#pragma once
// The player's armed vehicle: drives itself forward, slides sideways by the steering input between
// its lane limits, yaws into the turn, notices the end of the run and plays it, and fires the four
// guns when the HUD asks.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/notification.h"
#include "platform/core/singleton.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/describe.h"

class playerCarControl : public rr::ComponentOf<playerCarControl> {
    RR_COMPONENT(playerCarControl)
  public:
    enum class PlayercarStates { move = 0, dead = 1, none = 2 };
    enum class BulletPositionType { one = 0, two = 1, three = 2, four = 3 };

    static constexpr float kRideHeight = -0.443f;
    // Share of the gap to the top speed that the cruising speed closes every physics step.
    static constexpr float kSpeedEasing = 0.003f;
    static constexpr float kSparksInterval = 2.0f;
    static constexpr float kCarHitInterval = 0.5f;

    float turnSpeed = 1;
    float carSpeed = 5;
    float tilt = 1;
    std::vector<float> limits;
    std::vector<rr::EntityRef> wheelObjs;
    float wheelSpeed = 0;
    float steerAngle = 0;
    // The nitrous boost's factor on the forward speed and the wheel spin: 1, or 1.5 while boosting.
    static inline float isDoubleSpeed = 1;
    rr::EntityRef thisTrans;
    rr::Vec3 thisPosition;
    static inline rr::Singleton<playerCarControl> Static{"playerCarControl.Static"};
    // Raised as the vehicle dies, after its explosion and before its engine note stops: the HUD
    // (which sits above gameplay) ends the run. Constant-initialised, so a listener may subscribe
    // while the program starts.
    static constinit inline rr::Notification<> died;
    int32_t leftslots = 0;
    int32_t rightslots = 0;
    BulletPositionType PresentBulletPosition = BulletPositionType::one;
    rr::EntityRef camTarget;
    std::vector<rr::Ref<rr::TrailRenderer>> skid_marks;
    rr::EntityRef parent;
    PlayercarStates presentstate = PlayercarStates::move;
    rr::EntityRef bloodEffect;
    float health = 1;
    float moveHorizontal = 0;
    rr::EntityRef Bullet1;
    rr::EntityRef Bullet2;
    rr::EntityRef BulletPosition1;
    rr::EntityRef BulletPosition2;
    rr::EntityRef BulletPosition3;
    rr::EntityRef BulletPosition4;

    void onEnable() override;
    void fixedUpdate() override;
    void onCollisionEnter(const rr::Collision& collision) override;
    void onTriggerEnter(rr::Collider& other) override;
    void validate(std::vector<std::string>& problems) const override;

    void Bulletegenerateinposition1();
    void Bulletegenerateinposition2();
    void Bulletegenerateinposition3();
    void Bulletegenerateinposition4();
    void NitroAnimTrigger();
    void Skid_marks_Enabled();
    void PlayerinRisk();

    float topSpeed() const { return topSpeedToReach; }

  private:
    void move();
    void die();
    void fire(const rr::EntityRef& bulletTemplate, const rr::EntityRef& mountPoint);
    void playCue(const char* cue);

    float topSpeedToReach = 0;
    rr::Ref<rr::Animator> PlayerAnim;
    rr::Ref<rr::Rigidbody> rigidbody;
    rr::EntityRef gunfire;
    float lastSparksTime = 0;
    float lastPlaySound = 0;
};
