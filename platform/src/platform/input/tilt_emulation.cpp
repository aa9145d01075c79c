#include "platform/input/tilt_emulation.h"

#include <algorithm>

#include "platform/input/input.h"

namespace rr {
namespace {

float moveTowards(float from, float to, float step) {
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

} // namespace

void TiltEmulation::setStick(float x) {
    // A resting stick keeps reporting small moves inside its dead zone; they must not cut short
    // the keys' ramp back to 0.
    if (x == stick_) return;
    stick_ = x;
    if (keys_ == 0) value_ = x;
}

void TiltEmulation::setMouseFraction(float f) {
    mouse_ = std::clamp(f, 0.0f, 1.0f);
}

float TiltEmulation::advance(float dt) {
    if (keys_ != 0)
        value_ = moveTowards(value_, static_cast<float>(keys_), kRate * dt);
    else if (stick_ != 0)
        value_ = stick_;
    else if (mouseTilt_)
        value_ = mouse_ * 2 - 1;
    else
        value_ = moveTowards(value_, 0, kRate * dt);
    return value_;
}

int TiltEmulation::heldKeys() {
    return Actions::steering();
}

void TiltEmulation::feed(float dt) {
    setKeys(heldKeys());
    float v = advance(dt);
    if (v != 0 || v != lastFed_) Input::Feed::acceleration({v, 0, 0});
    lastFed_ = v;
}

} // namespace rr
