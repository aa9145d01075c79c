#pragma once
// The slide-in that curveMove and BestDistanceUIMover share: an element eased along a designer
// curve towards its place, each frame starting from where the last one left it. A widget moves by
// its place on the canvas (reference pixels, along the canvas's axes); anything else by its world
// position (offsets along its own axes).
#include "platform/core/entity.h"
#include "platform/scene/curve.h"

namespace CurveSlide {

// Where the element is: a widget's anchored position, or else its world position.
rr::Vec3 position(const rr::Entity& element);
void setPosition(rr::Entity& element, rr::Vec3 p);
// Moves the element by `offset` along its own axes (a widget's are the canvas's).
void push(rr::Entity& element, rr::Vec3 offset);
// One frame of the slide: moves towards `target` by curve(step), clamped to 0..1 (at 1 it is exactly
// there), then advances `step` by `speed` times the frame's delta time.
void advance(rr::Entity& element, rr::Vec3 target, const rr::Curve& curve, float& step, float speed);

} // namespace CurveSlide
