#include "gameplay/CameraShake.h"

using namespace rr;

void CameraShake::describe(Describe<CameraShake>& d) {
    d.singleton("Static", &CameraShake::Static);
    d.field("shake", &CameraShake::shake);
}
RR_REGISTER_COMPONENT(CameraShake)

void CameraShake::awake() {
    Static.set(this);
}
