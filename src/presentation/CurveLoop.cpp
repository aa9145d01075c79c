/*
 * Advances a looping curve parameter and reads the curve, either after the step or before it.
 */
#include "presentation/CurveLoop.h"

#include "platform/core/time.h"

using namespace rr;

namespace CurveLoop {

void requireCurve(const Curve& curve, std::vector<std::string>& problems) {
    if (curve.keys().empty())
        problems.push_back("needs a \"curve\" with at least one key: {\"keys\": [[time, value], ...]}");
}

float stepThenEvaluate(const Curve& curve, float& parameter, float speed) {
    parameter += speed * Time::deltaTime();
    float value = curve.evaluate(parameter);
    // From 0.95 a step of 0.1 reads the curve at 1.05, then drops the excess.
    if (parameter > 1) parameter = 0;
    return value;
}

float evaluateThenStep(const Curve& curve, float& parameter, float speed) {
    float value = curve.evaluate(parameter);
    float next = parameter + speed * Time::deltaTime();
    // Exactly 1 is kept, so the curve's end can still be read.
    parameter = next > 1 ? 0 : next;
    return value;
}

} // namespace CurveLoop
