/*
 * Eases an element towards a target by a fraction of the distance left, with widgets and world
 * entities sharing the arithmetic through one getter and setter.
 */
#include "presentation/CurveSlide.h"

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

using namespace rr;

namespace CurveSlide {

Vec3 position(const Entity& element) {
    if (auto* rect = element.getComponent<RectTransform>()) return rect->anchoredPosition();
    return element.position();
}

void setPosition(Entity& element, Vec3 p) {
    if (auto* rect = element.getComponent<RectTransform>())
        rect->setAnchoredPosition(p);
    else
        element.setPosition(p);
}

void push(Entity& element, Vec3 offset) {
    bool widget = element.getComponent<RectTransform>() != nullptr;
    setPosition(element, position(element) + (widget ? offset : element.rotation() * offset));
}

void advance(Entity& element, Vec3 target, const Curve& curve, float& step, float speed) {
    Vec3 p = position(element);
    // A constant 0.5 over a distance of 8 leaves 4, then 2, since each frame starts from the
    // current place.
    float c = clamp01(curve.evaluate(step));
    // p + (target - p) can miss target by a rounding step; a full factor means "be there".
    setPosition(element, c >= 1 ? target : p + (target - p) * c);
    // Not wrapped or clamped, so a new slide needs its step reset by the caller.
    step += speed * Time::deltaTime();
}

} // namespace CurveSlide
