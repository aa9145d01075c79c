/*
 * Evaluates a keyframed curve: inside the key range it blends two neighbouring keys with a cubic
 * Hermite segment, and outside it the wrap mode of that side first maps the time back into the
 * range. The binary search needs keys in time order, which the constructor sets up.
 */
#include "platform/scene/curve.h"

#include <algorithm>
#include <cmath>

namespace rr {

Curve::Curve(std::vector<Keyframe> keys, CurveWrap pre, CurveWrap post)
    : keys_(std::move(keys)), pre_(pre), post_(post) {
    // Stable, so two keys at one time, which make a jump, keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::constant(float v) {
    return Curve({{0, v, 0, 0}});
}

static float wrapTime(float t, float start, float end, CurveWrap mode) {
    float len = end - start;
    if (len <= 0) return start;
    switch (mode) {
    case CurveWrap::Clamp:
        return std::clamp(t, start, end);
    case CurveWrap::Loop: {
        float u = std::fmod(t - start, len);
        // fmod keeps the sign of its input, so times before the start need one period added.
        if (u < 0) u += len;
        return start + u;
    }
    case CurveWrap::PingPong: {
        float u = std::fmod(t - start, 2 * len);
        if (u < 0) u += 2 * len;
        // With keys from 0 to 2, t = 3 gives u = 3, past the turn at 2, and so 4 - 3 = 1.
        return start + (u <= len ? u : 2 * len - u);
    }
    }
    return t;
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_[0].value;
    float start = keys_.front().time, end = keys_.back().time;
    if (t < start)
        t = wrapTime(t, start, end, pre_);
    else if (t > end)
        t = wrapTime(t, start, end, post_);
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value; // a step key
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace rr
