#include "hud/BestDistanceUIMover.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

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

Vec3 BestDistanceUIMover::position() const {
    if (auto* rect = entity().getComponent<RectTransform>()) return rect->anchoredPosition();
    return entity().position();
}

void BestDistanceUIMover::setPosition(Vec3 p) {
    if (auto* rect = entity().getComponent<RectTransform>())
        rect->setAnchoredPosition(p);
    else
        entity().setPosition(p);
}

void BestDistanceUIMover::start() {
    thisTransform = &entity();
    targetToReach = position();
    if (QuickSlideOnEnable) {
        // Along the element's own axes: a widget's are the canvas's.
        bool widget = entity().getComponent<RectTransform>() != nullptr;
        setPosition(position() + (widget ? quickSlideDistance : entity().rotation() * quickSlideDistance));
    }
    invoke("Delay", move_delay_time);
}

void BestDistanceUIMover::Delay() {
    isDelay = true;
}

void BestDistanceUIMover::update() {
    if (!isDelay || !thisTransform) return;
    Vec3 p = position();
    float c = clamp01(curve.evaluate(incrementStep));
    setPosition(p + (targetToReach - p) * c);
    incrementStep += speed * Time::deltaTime();
    if (distance(position(), targetToReach) < kArrivedDistance && doOnce) {
        doOnce = false;
        invoke("lateHide", kHoldSeconds);
    }
}

void BestDistanceUIMover::lateHide() {
    if (Entity* e = thisTransform.get()) {
        targetToReach = position() + Vec3{kSlideOutDistance, 0, 0};
        scene().destroy(e, kRemoveAfter);
    }
    incrementStep = 0;
}
