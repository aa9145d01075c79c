/*
 * Steps a looping parameter on each update and sets the entity's rotation from the curve's value
 * there.
 */
#include "presentation/curveRotation.h"

#include "presentation/CurveLoop.h"

using namespace rr;

void curveRotation::describe(Describe<curveRotation>& d) {
    d.field("curve", &curveRotation::curve);
    d.field("speed", &curveRotation::speed);
    d.field("increment", &curveRotation::increment);
    d.field("thisTransform", &curveRotation::thisTransform);
}
RR_REGISTER_COMPONENT(curveRotation)

void curveRotation::validate(std::vector<std::string>& problems) const {
    CurveLoop::requireCurve(curve, problems);
}

void curveRotation::start() {
    thisTransform = &entity();
}

void curveRotation::update() {
    float angle = CurveLoop::stepThenEvaluate(curve, increment, speed);
    // The angle is absolute, not added to the last one: a curve holding 90 keeps the entity at 90
    // degrees. Any x or y tilt it had is overwritten.
    if (Entity* e = thisTransform.get()) e->setRotation(Quat::euler(0, 0, angle));
}
