/*
 * Moves an element through a timed sequence: wait for the delay, slide to its resting place, hold,
 * slide away, be destroyed. update() keeps moving it towards targetToReach throughout, and
 * lateHide() starts the exit just by changing that target.
 */
#include "hud/BestDistanceUIMover.h"

#include "platform/core/scene.h"
#include "presentation/CurveSlide.h"

using namespace rr;

void BestDistanceUIMover::describe(Describe<BestDistanceUIMover>& d) {
    d.field("curve", &BestDistanceUIMover::curve);
    d.field("speed", &BestDistanceUIMover::speed);
    d.field("targetToReach", &BestDistanceUIMover::targetToReach);
    d.field("move_delay_time", &BestDistanceUIMover::move_delay_time);
    d.field("incrementStep", &BestDistanceUIMover::incrementStep);
    d.field("thisTransform", &BestDistanceUIMover::thisTransform);
    d.field("QuickSlideOnEnable", &BestDistanceUIMover::QuickSlideOnEnable);
    d.field("quickSlideDistance", &BestDistanceUIMover::quickSlideDistance);
    d.field("isDelay", &BestDistanceUIMover::isDelay);
    d.field("doOnce", &BestDistanceUIMover::doOnce);
    d.op("Delay", &BestDistanceUIMover::Delay);
    d.op("lateHide", &BestDistanceUIMover::lateHide);
}
RR_REGISTER_COMPONENT(BestDistanceUIMover)

void BestDistanceUIMover::start() {
    thisTransform = &entity();
    // The laid-out position must be read before the push, or the displaced spot would become the
    // target and there would be no slide in.
    targetToReach = CurveSlide::position(entity());
    if (QuickSlideOnEnable) CurveSlide::push(entity(), quickSlideDistance);
    invoke("Delay", move_delay_time);
}

void BestDistanceUIMover::Delay() {
    isDelay = true;
}

void BestDistanceUIMover::update() {
    if (!isDelay || !thisTransform) return;
    CurveSlide::advance(entity(), targetToReach, curve, incrementStep, speed);
    // The element stays within this distance for many frames; doOnce lets only the first of them
    // schedule the exit.
    if (distance(CurveSlide::position(entity()), targetToReach) < kArrivedDistance && doOnce) {
        doOnce = false;
        invoke("lateHide", kHoldSeconds);
    }
}

void BestDistanceUIMover::lateHide() {
    if (Entity* e = thisTransform.get()) {
        // An element resting at x 0 now heads for x 800. Zeroing the step below restarts the curve
        // for this second slide, and the removal follows 5 s later.
        targetToReach = CurveSlide::position(entity()) + Vec3{kSlideOutDistance, 0, 0};
        scene().destroy(e, kRemoveAfter);
    }
    incrementStep = 0;
}
