/*
 * Runs in two phases: start() records the resting place, may push the entity away and schedules
 * Delay(); update() then idles until Delay() sets isDelay, after which each frame moves the entity
 * towards the recorded place.
 */
#include "presentation/curveMove.h"

#include "presentation/CurveLoop.h"
#include "presentation/CurveSlide.h"

using namespace rr;

void curveMove::describe(Describe<curveMove>& d) {
    d.field("curve", &curveMove::curve);
    d.field("speed", &curveMove::speed);
    d.field("targetToReach", &curveMove::targetToReach);
    d.field("move_delay_time", &curveMove::move_delay_time);
    d.field("incrementStep", &curveMove::incrementStep);
    d.field("thisTransform", &curveMove::thisTransform);
    d.field("QuickSlideOnEnable", &curveMove::QuickSlideOnEnable);
    d.field("quickSlideDistance", &curveMove::quickSlideDistance);
    d.field("isDelay", &curveMove::isDelay);
    d.op("Delay", &curveMove::Delay);
}
RR_REGISTER_COMPONENT(curveMove)

void curveMove::validate(std::vector<std::string>& problems) const {
    CurveLoop::requireCurve(curve, problems);
}

void curveMove::start() {
    thisTransform = &entity();
    // Must be read before the push below, or the displaced position would become the target and
    // the element would never slide back.
    targetToReach = CurveSlide::position(entity());
    if (QuickSlideOnEnable) CurveSlide::push(entity(), quickSlideDistance);
    invoke("Delay", move_delay_time);
}

void curveMove::Delay() {
    isDelay = true;
    // Counted from the end of the delay: with a delay of 1 s, removal falls 5 s after start().
    entity().removeComponent(this, kRemoveAfter);
}

void curveMove::update() {
    if (!isDelay) return;
    if (Entity* e = thisTransform.get()) CurveSlide::advance(*e, targetToReach, curve, incrementStep, speed);
}
