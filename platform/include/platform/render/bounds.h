/*
 * Grows a box from points or other boxes by widening min and max per axis, starting from the
 * inverted box of empty(), and answers overlap and containment tests with faces included.
 */
#pragma once
// Bounds: an axis-aligned box, in whatever space its user says (world space for renderers).
#include <algorithm>

#include "platform/core/math.h"

namespace rr {

struct Bounds {
    Vec3 min;
    Vec3 max;

    static Bounds fromCenterExtents(Vec3 center, Vec3 extents) {
        return {center - extents, center + extents};
    }
    // An empty box that any encapsulate() replaces.
    static Bounds empty() { return {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}}; }

    // Strict comparison, so a box around a single point, with min equal to max, is not empty.
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    void encapsulate(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void encapsulate(const Bounds& b) {
        // An empty box has corners at +1e30 and -1e30; taking those in as points would stretch
        // this box across all space.
        if (b.isEmpty()) return;
        encapsulate(b.min);
        encapsulate(b.max);
    }
    // Each face moves by amount, so size() grows by twice that: a width of 2 expanded by 0.5
    // becomes 3. A negative amount beyond half the size inverts the box, and isEmpty() then holds.
    void expand(float amount) {
        min -= Vec3{amount, amount, amount};
        max += Vec3{amount, amount, amount};
    }
};

} // namespace rr
