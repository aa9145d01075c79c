#include "platform/core/random.h"

#include "platform/core/engine.h"

namespace rr {

void Random::reseed(uint64_t seed) {
    state_ = 0;
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    nextU32();
    state_ += seed;
    nextU32();
}

uint32_t Random::nextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::uniformBelow(uint32_t bound) {
    // Rejection keeps the draw unbiased for bounds that do not divide 2^32.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = nextU32();
        if (r >= threshold) return r % bound;
    }
}

int32_t Random::range(int32_t a, int32_t b) {
    if (a == b) return a;
    if (a < b) {
        auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int32_t>(a + static_cast<int64_t>(uniformBelow(span)));
    }
    auto span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    return static_cast<int32_t>(a - static_cast<int64_t>(uniformBelow(span)));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    float v = a + (b - a) * value();
    // Guard the ends against rounding so the result never leaves [min, max].
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return clamp(v, lo, hi);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.lengthSquared() <= 1.0f) return p;
    }
}

Random& Random::global() {
    return Engine::current().part<Random>();
}

} // namespace rr
