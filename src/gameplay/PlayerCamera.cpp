#include "gameplay/PlayerCamera.h"

using namespace rr;

void PlayerCamera::describe(Describe<PlayerCamera>& d) {
    d.staticField("targetTrans", &PlayerCamera::targetTrans);
    d.staticEnum("currentCamState", &PlayerCamera::currentCamState, {"intro", "gameplay", "gameEnd"});
}
RR_REGISTER_COMPONENT(PlayerCamera)

void PlayerCamera::start() {
    currentCamState = CameraStates::intro;
}
