/*
 * Turns the tilt and the forward speed into a steering angle and motor torque at each physics
 * step, and copies the wheel colliders' poses to the visible wheels at each frame. The start step
 * finds the Rigidbody that the speed reading and the final freeze both work on; without one the
 * speed reads 0.
 */
#include "gameplay/Car.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/input/input.h"

using namespace rr;

void Car::describe(Describe<Car>& d) {
    d.field("maxTorque", &Car::maxTorque);
    d.field("centerOfMass", &Car::centerOfMass);
    d.field("wheelColliders", &Car::wheelColliders);
    d.field("tireMeshes", &Car::tireMeshes);
    d.singleton("Static", &Car::Static);
    d.field("m_rigidBody", &Car::m_rigidBody);
    d.field("steer", &Car::steer);
    d.field("accelerate", &Car::accelerate);
    d.field("speedLimit", &Car::speedLimit);
    d.field("carDotProduct", &Car::carDotProduct);
    d.field("start", &Car::start);
    d.field("End", &Car::End);
    d.field("Lerpvalue", &Car::Lerpvalue);
    d.field("turnAngle", &Car::turnAngle);
    d.field("limitApplied", &Car::limitApplied);
    d.field("carbreak", &Car::carbreak);
    d.field("steerCurve", &Car::steerCurve);
}
RR_REGISTER_COMPONENT(Car)

void Car::validate(std::vector<std::string>& problems) const {
    // Empty slots do not count: a list of four with one unset reports 3 given.
    size_t given =
        std::count_if(wheelColliders.begin(), wheelColliders.end(), [](const auto& w) { return bool(w); });
    if (wheelColliders.size() < kWheels || given < kWheels)
        problems.push_back(
            "wheelColliders needs four wheel colliders (front left, front right, rear left, rear "
            "right), " +
            std::to_string(given) + " given");
    if (!entity().getComponent<Rigidbody>()) problems.push_back("needs a Rigidbody on its entity");
}

void Car::onStart() {
    m_rigidBody = entity().getComponent<Rigidbody>();
    if (Rigidbody* rb = m_rigidBody.get(); rb && centerOfMass)
        rb->centerOfMass = centerOfMass->localPosition();
    Static.set(this);
}

void Car::update() {
    UpdateMeshesPositions();
}

// Projects the velocity on the facing direction, so sideways sliding adds nothing and reversing
// gives a negative speed.
float Car::forwardSpeed() const {
    Rigidbody* rb = m_rigidBody.get();
    return rb ? dot(rb->velocity(), entity().forward()) : 0.0f;
}

void Car::fixedUpdate() {
    steer = Input::acceleration().x;
    float v = forwardSpeed();
    carDotProduct = Lerpvalue = v;
    // The clamp keeps the amplitude between start and End whatever the curve returns. With 30 and
    // 10, a curve value of 0.5 gives 20 degrees, and a tilt of -0.5 then steers by -10.
    float f = clamp01(steerCurve.evaluate(Lerpvalue));
    turnAngle = start + (End - start) * f;
    finalAngle = turnAngle * steer * static_cast<float>(boostervalue);
    for (size_t i = 0; i < 2 && i < wheelColliders.size(); ++i)
        if (WheelCollider* w = wheelColliders[i].get()) w->steerAngle = finalAngle;
    for (size_t i = 0; i < kWheels && i < wheelColliders.size(); ++i) {
        carDotProduct = forwardSpeed();
        // At the limit the torque drops to 0 instead of braking. A reversing car is below the
        // limit, so it gets full torque.
        if (WheelCollider* w = wheelColliders[i].get())
            w->motorTorque = carDotProduct < speedLimit ? maxTorque * static_cast<float>(boostervalue) : 0.0f;
    }
}

void Car::UpdateMeshesPositions() {
    // Bounded by both lists, since the scene can give them different lengths.
    for (size_t i = 0; i < kWheels && i < wheelColliders.size() && i < tireMeshes.size(); ++i) {
        WheelCollider* w = wheelColliders[i].get();
        Entity* mesh = tireMeshes[i].get();
        if (!w || !mesh) continue;
        Vec3 position;
        Quat rotation;
        w->getWorldPose(position, rotation);
        mesh->setPosition(position);
        mesh->setRotation(rotation);
    }
}

void Car::onCollisionEnter(const Collision& collision) {
    // isonce is cleared at the first boundary contact and not set again, so later contacts return
    // here. The kinematic body no longer answers to forces, wheel torque included.
    if (!isonce || !collision.entity || collision.entity->tag != "WorldBounds") return;
    isonce = false;
    if (Rigidbody* rb = m_rigidBody.get()) rb->setKinematic(true);
}
