#pragma once
// A designer-authored function from one float to one float: cubic Hermite keys with tangents, and
// what the curve does before its first key and after its last (hold, repeat or bounce).
#include <vector>

namespace rr {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

enum class CurveWrap { Clamp, Loop, PingPong };

class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys, CurveWrap pre = CurveWrap::Clamp,
                   CurveWrap post = CurveWrap::Clamp);
    // A straight line through (t0, v0) and (t1, v1), held beyond its ends.
    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float v);

    float evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    CurveWrap preWrap() const { return pre_; }
    CurveWrap postWrap() const { return post_; }

  private:
    std::vector<Keyframe> keys_;
    CurveWrap pre_ = CurveWrap::Clamp, post_ = CurveWrap::Clamp;
};

} // namespace rr
