#pragma once
// The one random source of the game: PCG32 (O'Neill's permuted congruential generator), fully
// specified, so a seed gives the same draws on every machine and standard library.
#include <cstdint>

#include "platform/core/math.h"

namespace rr {

class Random {
  public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t nextU32();

    // An integer from (a, b): in [a, b) when a < b; in (b, a] when a > b (bounds 3 and -3 give one
    // of 3, 2, 1, 0, -1, -2); the bound itself when they are equal.
    int32_t range(int32_t a, int32_t b);
    // A float from [a, b], both ends included (either order).
    float range(float a, float b);
    // A float in [0, 1], both ends included.
    float value();
    // A point inside (or on) the unit sphere, uniformly distributed.
    Vec3 insideUnitSphere();

    // The game-wide source every component draws from; `--seed` reseeds it.
    static Random& global();

  private:
    uint32_t uniformBelow(uint32_t bound);
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

} // namespace rr
