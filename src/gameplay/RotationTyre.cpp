/*
 * Turns up to four wheels about their local x axis every frame, without reading any vehicle speed;
 * wheels left unset are skipped.
 */
#include "gameplay/RotationTyre.h"

#include "platform/core/entity.h"
#include "platform/core/time.h"

using namespace rr;

void RotationTyre::describe(Describe<RotationTyre>& d) {
    d.singleton("_instance", &RotationTyre::_instance);
    d.field("Front", &RotationTyre::Front);
    d.field("Rear", &RotationTyre::Rear);
    d.field("L_REAR", &RotationTyre::L_REAR);
    d.field("RR", &RotationTyre::RR);
    d.field("a", &RotationTyre::a);
}
RR_REGISTER_COMPONENT(RotationTyre)

void RotationTyre::awake() {
    a = false;
    _instance.set(this);
}

void RotationTyre::update() {
    // Scaled by frame time to keep the rate steady: a frame of 0.02 s turns each wheel by -16
    // degrees.
    float degrees = -kDegreesPerSecond * Time::deltaTime();
    for (const EntityRef* wheel : {&Front, &Rear, &L_REAR, &RR})
        if (Entity* e = wheel->get()) e->rotateLocal({degrees, 0, 0});
}
