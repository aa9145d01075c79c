#pragma once
// What the curve-driven animators share: their curve is scene data that must be authored, and the
// looping ones run their parameter over 0..1 at a speed, starting again from 0 once past 1.
#include <string>
#include <vector>

#include "platform/scene/curve.h"

namespace CurveLoop {

// A load-time problem when the scene data gave the curve no keys (it would read 0 everywhere).
void requireCurve(const rr::Curve& curve, std::vector<std::string>& problems);
// Advances `parameter` by `speed` times the frame's delta time and gives the curve's value there;
// a parameter past 1 then goes back to 0 (the next frame goes on from 0 plus one step).
float stepThenEvaluate(const rr::Curve& curve, float& parameter, float speed);
// Gives the curve's value at `parameter`, then advances it; a step that would pass 1 lands on
// exactly 0 instead, so the curve is never read above 1.
float evaluateThenStep(const rr::Curve& curve, float& parameter, float speed);

} // namespace CurveLoop
