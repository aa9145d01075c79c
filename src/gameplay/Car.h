#pragma once
// A vehicle driven through wheel physics: four wheel colliders carry its body, the front two steer
// by the phone's tilt (by an amplitude that the steering curve blends with the forward speed), all
// four get motor torque below the speed limit, and the visible wheels follow the colliders. At its
// first contact with the world's boundary it freezes where it is, for good.
#include <vector>

#include "platform/core/singleton.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/describe.h"

class Car;
namespace car_detail {
// The field "start" takes the name of the start step, so the step is reached through here.
class StartStep : public rr::ComponentOf<Car> {
  public:
    void start() final { onStart(); }

  protected:
    virtual void onStart() = 0;
};
} // namespace car_detail

class Car : public car_detail::StartStep {
    RR_COMPONENT(Car)
  public:
    static constexpr size_t kWheels = 4;

    // Per wheel, before the booster factor.
    float maxTorque = 50;
    // Its local position becomes the body's centre of mass at start.
    rr::EntityRef centerOfMass;
    // 0 and 1 steer; all four drive.
    std::vector<rr::Ref<rr::WheelCollider>> wheelColliders = std::vector<rr::Ref<rr::WheelCollider>>(kWheels);
    // The visible wheels: entry i follows wheel collider i.
    std::vector<rr::EntityRef> tireMeshes = std::vector<rr::EntityRef>(kWheels);
    // The last Car that started.
    static inline rr::Singleton<Car> Static{"Car.Static"};
    rr::Ref<rr::Rigidbody> m_rigidBody;
    // The device's sideways acceleration of the last physics step.
    float steer = 0;
    float accelerate = 0;
    // Forward speed (units per second) from which no more torque is given.
    float speedLimit = 10;
    // The forward speed of the last physics step.
    float carDotProduct = 0;
    // Steering amplitude in degrees where the curve gives 0, and where it gives 1.
    float start = 30;
    float End = 10;
    float Lerpvalue = 0;
    float turnAngle = 0;
    bool limitApplied = false;
    float carbreak = 1;
    // Maps the forward speed to the blend between start and End.
    rr::Curve steerCurve;

    void validate(std::vector<std::string>& problems) const override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const rr::Collision& collision) override;

    void UpdateMeshesPositions();
    float steeringAngle() const { return finalAngle; }
    bool frozen() const { return !isonce; }

  private:
    void onStart() override;
    float forwardSpeed() const;

    // The factor of both the steering angle and the torque; 1 lets the scene's values stand as
    // they are written (0 would leave the car unable to steer or drive).
    int32_t boostervalue = 1;
    float finalAngle = 0;
    bool isonce = true;
};
