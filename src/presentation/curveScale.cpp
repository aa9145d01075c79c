/*
 * Steps a looping parameter on each update and sets the entity's local scale from the curve's
 * value there.
 */
#include "presentation/curveScale.h"

#include "presentation/CurveLoop.h"

using namespace rr;

void curveScale::describe(Describe<curveScale>& d) {
    d.field("curve", &curveScale::curve);
    d.field("speed", &curveScale::speed);
    d.field("increment", &curveScale::increment);
    d.field("thisTransform", &curveScale::thisTransform);
}
RR_REGISTER_COMPONENT(curveScale)

void curveScale::validate(std::vector<std::string>& problems) const {
    CurveLoop::requireCurve(curve, problems);
}

void curveScale::start() {
    thisTransform = &entity();
}

void curveScale::update() {
    float v = CurveLoop::stepThenEvaluate(curve, increment, speed);
    // Replaces the scale instead of multiplying it: an entity set up at 2 goes to 0.5, not 1, when
    // the curve gives 0.5.
    if (Entity* e = thisTransform.get()) e->setLocalScale({v, v, 1});
}
