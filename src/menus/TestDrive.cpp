#include "menus/TestDrive.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Car.h"
#include "menus/carSelection.h"
#include "platform/core/entity.h"
#include "platform/core/time.h"
#include "presentation/SoundController.h"

using namespace rr;

void TestDrive::describe(Describe<TestDrive>& d) {
    d.field("cars", &TestDrive::cars).nonEmpty();
    d.field("chaseCamera", &TestDrive::chaseCamera);
    d.field("chaseDistance", &TestDrive::chaseDistance);
    d.field("chaseHeight", &TestDrive::chaseHeight);
    d.field("chaseLookAhead", &TestDrive::chaseLookAhead);
    d.field("chaseSharpness", &TestDrive::chaseSharpness);
    d.field("enginePitchAtRest", &TestDrive::enginePitchAtRest);
    d.field("enginePitchAtLimit", &TestDrive::enginePitchAtLimit);
}
RR_REGISTER_COMPONENT(TestDrive)

void TestDrive::awake() {
    if (cars.empty()) return;
    // A yard with fewer cars than the screen drives the first one rather than none.
    int chosen = carSelection::carIndex;
    if (chosen < 0 || chosen >= static_cast<int>(cars.size())) chosen = 0;
    chosen_ = chosen;
    for (size_t i = 0; i < cars.size(); ++i)
        setActive(cars[i], static_cast<int>(i) == chosen);
}

Entity* TestDrive::driven() const {
    if (chosen_ < 0 || static_cast<size_t>(chosen_) >= cars.size()) return nullptr;
    return cars[static_cast<size_t>(chosen_)].get();
}

void TestDrive::start() {
    // Behind the car from the first frame, not swinging in from where the scene put the camera.
    chase(0);
}

void TestDrive::update() {
    Entity* car = driven();
    SoundController* sound = SoundController::Static.get();
    if (!car || !sound || !sound->bgSound) return;
    const Car* wheels = car->getComponent<Car>();
    float limit = wheels && wheels->speedLimit > 0 ? wheels->speedLimit : 10;
    float speed = wheels && !wheels->frozen() ? std::fabs(wheels->carDotProduct) : 0;
    float t = std::clamp(speed / limit, 0.0f, 1.0f);
    sound->bgSound->pitch = enginePitchAtRest + (enginePitchAtLimit - enginePitchAtRest) * t;
}

void TestDrive::lateUpdate() {
    chase(chaseSharpness);
}

void TestDrive::chase(float sharpness) {
    Entity* cam = chaseCamera.get();
    Entity* car = driven();
    if (!cam || !car) return;
    // The car's heading along the ground: a car tipped on its nose still has one.
    Vec3 f = car->forward();
    f.y = 0;
    float len = std::hypot(f.x, f.z);
    f = len > 1e-4f ? Vec3{f.x / len, 0, f.z / len} : Vec3{0, 0, 1};
    Vec3 at = car->position();
    Vec3 want = at - f * chaseDistance + Vec3{0, chaseHeight, 0};
    Vec3 now = cam->position();
    // Eased the same at any frame rate; 0 jumps straight there.
    float k = sharpness > 0 ? 1 - std::exp(-sharpness * Time::deltaTime()) : 1;
    Vec3 p = now + (want - now) * k;
    cam->setPosition(p);
    Vec3 look = at + f * chaseLookAhead + Vec3{0, 1, 0} - p;
    float yaw = std::atan2(look.x, look.z) * 57.29578f;
    float pitch = -std::atan2(look.y, std::hypot(look.x, look.z)) * 57.29578f;
    cam->setRotation(Quat::euler(pitch, yaw, 0));
}
