/*
 * Switches a gun's particle emitter and its optional light on, and starts a timed sequence that
 * switches them off again. The four flashPosition methods differ only in the emitter they hand to
 * flash, and all share stopFlash.
 */
#include "gameplay/carMuzzleFlash.h"

#include "platform/render/light.h"

using namespace rr;

void carMuzzleFlash::describe(Describe<carMuzzleFlash>& d) {
    d.field("frontLeft", &carMuzzleFlash::frontLeft);
    d.field("FrontRight", &carMuzzleFlash::FrontRight);
    d.field("backLeft", &carMuzzleFlash::backLeft);
    d.field("backRight", &carMuzzleFlash::backRight);
    d.singleton("Static", &carMuzzleFlash::Static);
    d.field("timeToWait", &carMuzzleFlash::timeToWait);
    d.op("flashPositionfrontLeft", &carMuzzleFlash::flashPositionfrontLeft);
    d.op("flashPositionFrontRight", &carMuzzleFlash::flashPositionFrontRight);
    d.op("flashPositionbackLeft", &carMuzzleFlash::flashPositionbackLeft);
    d.op("flashPositionbackRight", &carMuzzleFlash::flashPositionbackRight);
}
RR_REGISTER_COMPONENT(carMuzzleFlash)

void carMuzzleFlash::start() {
    Static.set(this);
}

namespace {

void light(ParticleEmitter& flash, bool on) {
    // The light is optional; an emitter without one still flashes.
    if (Light* l = flash.entity().getComponent<Light>()) l->setEnabled(on);
}

} // namespace

void carMuzzleFlash::flash(const Ref<ParticleEmitter>& emitter) {
    if (ParticleEmitter* e = emitter.get()) {
        e->setEmit(true);
        light(*e, true);
    }
    // Each shot starts its own wait and does not cancel earlier ones. With timeToWait 0.1 and
    // shots at 0 and 0.06 s, the first wait ends both flashes at about 0.1 s.
    startSequence(stopFlash());
}

void carMuzzleFlash::flashPositionfrontLeft() {
    flash(frontLeft);
}
void carMuzzleFlash::flashPositionFrontRight() {
    flash(FrontRight);
}
void carMuzzleFlash::flashPositionbackLeft() {
    flash(backLeft);
}
void carMuzzleFlash::flashPositionbackRight() {
    flash(backRight);
}

TimedSequence carMuzzleFlash::stopFlash() {
    co_await WaitSeconds{timeToWait};
    // The emitters are looked up after the wait, so one that has gone in the meantime is skipped.
    for (const auto* e : {&frontLeft, &FrontRight, &backLeft, &backRight})
        if (ParticleEmitter* p = e->get()) {
            p->setEmit(false);
            light(*p, false);
        }
}
