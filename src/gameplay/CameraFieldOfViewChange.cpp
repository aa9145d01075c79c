/*
 * Closes a fraction of the gap between the camera's angle and the target each frame, so a change
 * starts fast and slows as it nears its end. The angle found at start serves as both first target
 * and rest value, which replaces the target's default.
 */
#include "gameplay/CameraFieldOfViewChange.h"

#include "platform/core/time.h"

using namespace rr;

void CameraFieldOfViewChange::describe(Describe<CameraFieldOfViewChange>& d) {
    d.field("thisCamera", &CameraFieldOfViewChange::thisCamera);
    d.field("targetFiledOfViewValue", &CameraFieldOfViewChange::targetFiledOfViewValue);
    d.field("SpeedtoChange", &CameraFieldOfViewChange::SpeedtoChange);
    d.field("currentFOV", &CameraFieldOfViewChange::currentFOV);
    d.field("incrementCount", &CameraFieldOfViewChange::incrementCount);
    d.singleton("Static", &CameraFieldOfViewChange::Static);
    d.op("Reset", &CameraFieldOfViewChange::Reset);
}
RR_REGISTER_COMPONENT(CameraFieldOfViewChange)

void CameraFieldOfViewChange::start() {
    Static.set(this);
    thisCamera = entity().getComponent<Camera>();
    if (Camera* c = thisCamera.get()) {
        targetFiledOfViewValue = c->fieldOfView();
        currentFOV = c->fieldOfView();
    }
}

void CameraFieldOfViewChange::update() {
    // At rate 1, a 0.02 s frame takes an angle of 60 with target 90 to 60.6.
    incrementCount = SpeedtoChange * Time::deltaTime();
    Camera* c = thisCamera.get();
    if (c && c->fieldOfView() != targetFiledOfViewValue)
        c->setFieldOfView(lerp(c->fieldOfView(), targetFiledOfViewValue, incrementCount));
}
