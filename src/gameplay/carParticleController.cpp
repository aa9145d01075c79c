/*
 * Publishes itself through Static so other code can reach it, and gives all the listed entities
 * the same active state. Enabling it switches them off, so the effects stay hidden until
 * SwithchNitrousEffect(true) is called.
 */
#include "gameplay/carParticleController.h"

using namespace rr;

void carParticleController::describe(Describe<carParticleController>& d) {
    d.field("ObjectsToEnable", &carParticleController::ObjectsToEnable);
    d.singleton("Static", &carParticleController::Static);
}
RR_REGISTER_COMPONENT(carParticleController)

void carParticleController::onEnable() {
    Static.set(this);
    SwithchNitrousEffect(false);
}

void carParticleController::SwithchNitrousEffect(bool value) {
    for (const EntityRef& e : ObjectsToEnable)
        if (Entity* p = e.get()) p->setActive(value);
}
