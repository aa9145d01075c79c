/*
 * Moves the camera rig after the frame's updates, according to a static state that other code can
 * set. The intro state lasts a single lateUpdate and leaves the rig where it is; following starts
 * on the next one.
 */
#include "gameplay/PlayerCamera.h"

#include "platform/core/time.h"

using namespace rr;

void PlayerCamera::describe(Describe<PlayerCamera>& d) {
    d.staticField("targetTrans", &PlayerCamera::targetTrans);
    d.field("camera", &PlayerCamera::camera);
    d.field("offset", &PlayerCamera::offset);
    d.field("speed", &PlayerCamera::speed);
    d.staticEnum("currentCamState", &PlayerCamera::currentCamState, {"intro", "gameplay", "gameEnd"});
    d.field("thisTransform", &PlayerCamera::thisTransform);
    d.field("TimeToStart", &PlayerCamera::TimeToStart);
    d.field("timeticks", &PlayerCamera::timeticks);
}
RR_REGISTER_COMPONENT(PlayerCamera)

void PlayerCamera::start() {
    thisTransform = &entity();
    // The state is static and would otherwise carry over from an earlier camera, for instance as
    // gameEnd.
    currentCamState = CameraStates::intro;
}

void PlayerCamera::lateUpdate() {
    Entity* rig = thisTransform.get();
    if (!rig) return;
    switch (currentCamState) {
    case CameraStates::intro:
        currentCamState = CameraStates::gameplay;
        break;
    case CameraStates::gameplay:
        // Without a target the rig holds its last position.
        if (Entity* target = targetTrans.get()) {
            Vec3 t = target->position();
            rig->setPosition({t.x + offset.x, offset.y, t.z + offset.z});
        }
        break;
    case CameraStates::gameEnd:
        // Levelling comes first, because the glide below runs along the rig's local z.
        rig->setRotation(Quat::identity());
        rig->translateLocal({0, 0, speed * kGlideSpeed * Time::deltaTime()});
        // Each frame keeps 99.5% of the speed, whatever the frame's length: 1, 0.995, 0.990025 and
        // so on.
        speed = speed + (0 - speed) * kGlideDecay;
        break;
    }
}
