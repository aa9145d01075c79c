#pragma once
// WheelCollider: one wheel of a vehicle, on Bullet's raycast vehicle. Its entity sits below a
// Rigidbody (the chassis) at the point where the suspension is fixed to the body; the wheel hangs
// below that point along the body's -y, finds the ground by a ray each step, pushes the body up
// by its spring and damper, and turns motor torque and the steering angle into grip along and
// across its rolling direction. The wheels of one body step with the rest of the physics world;
// a world without wheels steps exactly as before.
//
// The body's forward is its entity's +z, its right +x. A positive steering angle turns the wheel
// towards +x (to the right), as seen from above.
#include "platform/core/component.h"
#include "platform/scene/describe.h"

namespace rr {

namespace physics_detail {
struct WheelRec;
struct WheelAccess;
} // namespace physics_detail

class WheelCollider final : public ComponentOf<WheelCollider> {
    RR_COMPONENT(WheelCollider)
  public:
    float radius = 0.35f;               // metres
    float suspensionDistance = 0.25f;   // from the fixing point down to the wheel's centre at rest
    float suspensionTravel = 0.2f;      // how far the spring may compress from rest
    float suspensionStiffness = 30.0f;  // spring force per metre, per kilogram of the body
    float suspensionCompression = 2.4f; // damping while compressing, per kilogram of the body
    float suspensionRelaxation = 2.8f;  // damping while extending, per kilogram of the body
    float frictionSlip = 1.2f;          // grip: the largest friction force per unit of load
    float rollInfluence = 0.1f;         // 0..1: how much of the side force rolls the body

    // Set by game code every step; kept until changed.
    float motorTorque = 0; // newton-metres about the axle; positive drives forward
    float steerAngle = 0;  // degrees about the body's up axis

    WheelCollider();
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    // The wheel's centre and turn (steering and rolling) in the world, as of the last step. A wheel
    // not in a world, or not below a Rigidbody, hangs at rest below its entity.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    bool isGrounded() const;
    // Where it touches the ground, as of the last step; false (outputs untouched) when airborne.
    bool getGroundHit(Vec3& point, Vec3& normal) const;
    // How far the tyre slides: 0 while it grips, towards 1 as it skids.
    float skid() const;

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend struct physics_detail::WheelAccess;
    Fresh<physics_detail::WheelRec*> rec_;
};

} // namespace rr
